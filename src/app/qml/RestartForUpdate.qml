import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbeloApp 1.0

// An update is there: OK quits so that the maintenance tool installs it.
Dialog {
    id: root
    objectName: "restartForUpdatePopup"
    width: 480
    height: 220
    modal: true
    closePolicy: Popup.CloseOnEscape
    property string changeLogUrl: ""

    contentItem: Label {
        text: qsTr("The application will restart and run an installation tool to perform the update.")
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    footer: RowLayout {
        spacing: 10
        Label {
            Layout.leftMargin: 20
            visible: root.changeLogUrl !== ""
            text: "<a href=\"" + root.changeLogUrl + "\">" + qsTr("View change log") + "</a>"
            onLinkActivated: function (link) { Qt.openUrlExternally(link) }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        Item { Layout.fillWidth: true }
        Button { objectName: "updateCancel"; text: qsTr("Cancel"); implicitWidth: 60; onClicked: root.reject() }
        Button {
            objectName: "updateOk"
            text: qsTr("OK")
            implicitWidth: 64
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            onClicked: { root.accept(); Arbelo.restartForUpdate() }
        }
    }
}
