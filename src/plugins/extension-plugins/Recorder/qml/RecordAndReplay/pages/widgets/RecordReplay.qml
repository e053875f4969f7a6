import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The replay of a loaded record, a record of the recorder's store or a record file: its position
// (slider and typed time), its speed and the agents it replays. Shown only while it is loaded.
ColumnLayout {
    id: root
    property var record: null
    property var instance: null

    visible: record !== null && record.isLoaded
    RowLayout {
        Layout.fillWidth: true
        RecordSlider {
            objectName: "recordSlider"
            Layout.fillWidth: true
            Layout.preferredWidth: 40
            record: root.record
            onMoveRequested: (seconds) => root.instance.moveCurrentRecordTime(seconds)
        }
        ReplayTimeField {
            objectName: "replayTimeField"
            record: root.record
            onMoveRequested: (seconds) => root.instance.moveCurrentRecordTime(seconds)
        }
    }
    RowLayout {
        Layout.fillWidth: true
        ComboBox {
            model: root.record ? root.record.speeds : null
            textRole: "label"
            currentIndex: root.record && root.record.speed ? root.record.speeds.indexOf(root.record.speed) : -1
            onActivated: (index) => root.instance.updateRecordSpeed(root.record, root.record.speeds.get(index))
        }
        Label { Layout.fillWidth: true; elide: Text.ElideRight; color: "#e0e0e0"; text: root.record ? root.record.agentsFilterRecap : "" }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 4
        Repeater {
            model: root.record ? root.record.agentsFilters : null
            delegate: CheckBox {
                required property var model
                objectName: "agentFilterBox"
                text: model.qtObject ? model.qtObject.name : ""
                checked: model.qtObject ? model.qtObject.checked : false
                onToggled: model.qtObject.checked = checked
            }
        }
        Button { text: qsTr("APPLY FILTER"); onClicked: root.instance.beforeUpdateRecordAgentsFilter(root.record) }
    }
}
