import QtQuick
import QtQuick.Controls

// The instance's loading, downloading and importing: what is done and its progress, with a cancel
// for the last two, over a dark veil that takes the clicks. A cancel under way is shown by the busy
// feedback instead.
Rectangle {
    id: root
    property var instance: null
    readonly property string text: !instance ? ""
        : instance.isLoadingRecord ? qsTr("Loading record, please wait...")
        : instance.isDownloadingRecord && !instance.isCancelingExport ? qsTr("Downloading record, please wait...")
        : instance.isImportingRecord && !instance.isCancelingImport ? qsTr("Importing record, please wait...")
        : ""
    readonly property int progress: !instance ? 0
        : instance.isLoadingRecord ? instance.loadingProgress
        : instance.isDownloadingRecord ? instance.exportingProgress
        : instance.isImportingRecord ? instance.importingProgress : 0
    visible: text !== ""
    color: "#cc000000"
    MouseArea { anchors.fill: parent }
    Column {
        anchors.centerIn: parent
        spacing: 12
        Label { text: root.text; color: "white"; anchors.horizontalCenter: parent.horizontalCenter }
        Progressbar { progress: root.progress }
        Button {
            objectName: "cancelButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.instance && !root.instance.isLoadingRecord
            text: qsTr("CANCEL")
            onClicked: root.instance.isDownloadingRecord ? root.instance.stopExport() : root.instance.stopImport()
        }
    }
}
