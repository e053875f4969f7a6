import QtQuick
import QtQuick.Controls

// The instance's operations that report no progress (filtering, stopping, moving the replay, and
// a cancel under way): a spinning indicator under what is being done, over a dark veil that takes
// the clicks.
Rectangle {
    id: root
    property var instance: null
    readonly property string text: !instance ? ""
        : (instance.isDownloadingRecord && instance.isCancelingExport) || (instance.isImportingRecord && instance.isCancelingImport) ? qsTr("Canceling...")
        : instance.isLoadingRecord || instance.isDownloadingRecord || instance.isImportingRecord ? ""
        : instance.isFilteringRecord ? qsTr("Filtering record, please wait...")
        : instance.isStoppingRecord ? qsTr("Stopping replay, please wait...")
        : instance.isMovingRecord ? qsTr("Moving replay to desired time, please wait...")
        : ""
    visible: text !== ""
    color: "#cc000000"
    MouseArea { anchors.fill: parent }
    Column {
        anchors.centerIn: parent
        spacing: 12
        // Eight orange dots of rising opacity, turning once a second.
        Item {
            id: spinner
            objectName: "busyIndicator"
            readonly property bool running: root.visible
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 40
            Repeater {
                model: 8
                Rectangle {
                    required property int index
                    width: 7; height: 7; radius: 3.5
                    color: "#f39200"
                    opacity: (index + 1) / 8
                    x: spinner.width / 2 - width / 2 + 15 * Math.cos(index * Math.PI / 4)
                    y: spinner.height / 2 - height / 2 + 15 * Math.sin(index * Math.PI / 4)
                }
            }
            RotationAnimator on rotation {
                from: 0; to: 360; duration: 1000
                loops: Animation.Infinite
                running: spinner.running
            }
        }
        Label {
            objectName: "busyText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            color: "white"
        }
    }
}
