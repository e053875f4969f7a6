// The palette of a Kafka gateway: the class's information and its command lines per host with the
// broker endpoint, verbose output and the network's security.
import QtQuick

AgentClassPalette {
    id: root
    KafkaInstancesPage { instance: root.instance }
}
