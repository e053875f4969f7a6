// The command lines of a Kafka gateway on one host, each with its options.
import QtQuick

AgentConfigItem {
    details: Component { DetailedKafkaConfig {} }
}
