import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as UI
import Arbelo.UI.Sketch 1.0 as S

// Shows a news page (HTML) on the list background, in both themes; its web and mail links open
// in the system's browser.
UI.BaseDialog {
    id: root
    objectName: "newsWindow"
    width: 800
    height: 600
    closePolicy: Popup.CloseOnEscape
    backgroundColor: UI.ArbeloTheme.listBackground
    padding: UI.ArbeloTheme.spacers.s
    topPadding: UI.ArbeloTheme.spacers.s
    property alias text: newsText.text

    contentItem: ColumnLayout {
        spacing: 8
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            Text {
                id: newsText
                objectName: "newsText"
                anchors.fill: parent
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font: UI.ArbeloTheme.regularTextFont
                color: UI.ArbeloTheme.listTextNormal
                linkColor: UI.ArbeloTheme.ombcolorOrange1
                onLinkActivated: function (link) { ArbeloUtils.openLinkOfText(link) }
            }
            Text {
                objectName: "newsPlaceholder"
                anchors.centerIn: parent
                width: parent.width
                visible: newsText.text === ""
                text: qsTr("Sorry, no news available for the moment")
                font: UI.ArbeloTheme.header1Font
                color: UI.ArbeloTheme.listTextNormal
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
            }
        }
        S.ButtonTextOrange {
            objectName: "newsOk"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 70
            Layout.preferredHeight: 26
            text: qsTr("OK")
            onClicked: root.accept()
        }
    }
}
