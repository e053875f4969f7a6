// The palette of a recorder: the class's information (its description) and its command lines per
// host, each editable in place.
import QtQuick

AgentClassPalette {
    id: root
    RecorderAgentInstancesPage { instance: root.instance }
}
