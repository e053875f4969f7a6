import QtQuick
import QtQuick.Controls

// The agents a loaded record replays: one check box per agent of the record, then "APPLY FILTER",
// which sends the agents checked to the recorder. The boxes go on to further lines where the
// window is too narrow.
Flow {
    id: root
    property var record: null
    property var instance: null
    spacing: 4
    Repeater {
        model: root.record ? root.record.agentsFilters : null
        delegate: AgentFilterListItem {
            required property var model
            agentFilter: model.qtObject
        }
    }
    Button { text: qsTr("APPLY FILTER"); onClicked: root.instance.beforeUpdateRecordAgentsFilter(root.record) }
}
