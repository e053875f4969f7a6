import QtQuick

// One agent of a record's agents filter: its check box, as large as the box.
Item {
    id: root
    property var agentFilter: null
    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight
    AgentFilterCheckbox {
        id: box
        anchors.fill: parent
        agentFilter: root.agentFilter
    }
}
