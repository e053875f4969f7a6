import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0

// Shows a news page (HTML); its web and mail links open in the system's browser.
Dialog {
    id: root
    objectName: "newsWindow"
    width: 800
    height: 600
    modal: true
    closePolicy: Popup.CloseOnEscape
    property alias text: newsText.text

    contentItem: ColumnLayout {
        spacing: 8
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            Label {
                id: newsText
                objectName: "newsText"
                anchors.fill: parent
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                onLinkActivated: function (link) { ArbeloUtils.openLinkOfText(link) }
            }
            Label {
                anchors.centerIn: parent
                width: parent.width
                visible: newsText.text === ""
                text: qsTr("Sorry, no news available for the moment")
                font.pixelSize: 20
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
            }
        }
        Button {
            objectName: "newsOk"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 70
            implicitHeight: 26
            text: qsTr("OK")
            onClicked: root.accept()
        }
    }
}
