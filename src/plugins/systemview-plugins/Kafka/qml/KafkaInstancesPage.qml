// The hosts of a Kafka gateway's instance, each with its command lines.
import QtQuick

AgentInstancesPage {
    hostItem: Component { KafkaConfigItem {} }
}
