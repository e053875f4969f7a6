import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import RecordAndReplay 1.0
import "recorders"
import "../popups"

// The recorders of the view and, under each, its instances: one per command line.
Pane {
    padding: 0
    background: Item {}
    palette.windowText: "#e0e0e0"
    id: page
    property var module: null
    signal createRequested()
    signal instanceSelected(var instance)
    signal instanceAppeared(var instance)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Label { text: qsTr("Recorders list"); color: "white"; font.pixelSize: 18; Layout.fillWidth: true }
            Button {
                objectName: "createRecorderButton"
                text: qsTr("+ NEW RECORDER")
                onClicked: page.createRequested()
            }
        }

        ListView {
            id: recorders
            objectName: "recordersList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 10
            model: page.module ? page.module.sortedRecorders : null
            delegate: Column {
                id: recorderDelegate
                required property var model
                readonly property var recorder: model.qtObject
                width: recorders.width
                spacing: 4
                Repeater {
                    model: recorderDelegate.recorder ? recorderDelegate.recorder.sortedInstances : null
                    delegate: RecorderItem {
                        required property var model
                        instance: model.qtObject
                        width: recorders.width
                        Component.onCompleted: page.instanceAppeared(instance)
                        onSelected: page.instanceSelected(instance)
                        onDeletionRequested: confirmDeletion.ask(instance)
                    }
                }
            }
        }
    }

    ConfirmRecorderDeletion {
        id: confirmDeletion
        objectName: "confirmRecorderDeletion"
        module: page.module
    }
}
