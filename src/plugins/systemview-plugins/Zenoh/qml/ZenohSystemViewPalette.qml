// The palette of a Zenoh gateway: the class's information and its command lines per host with
// verbose output, catch-all and the network's security.
import QtQuick

AgentClassPalette {
    id: root
    ZenohInstancesPage { instance: root.instance }
}
