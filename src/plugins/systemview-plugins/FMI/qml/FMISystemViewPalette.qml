// The palette of an FMU wrapper: the class's information and its command lines per host, each
// with the folder of its unpacked unit.
import QtQuick

AgentClassPalette {
    id: root
    FMIInstancesPage { instance: root.instance }
}
