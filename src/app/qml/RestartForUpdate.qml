import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as UI

// An update is there: OK quits so that the maintenance tool installs it; the link opens the
// published change log in the browser.
UI.BaseDialog {
    id: root
    objectName: "restartForUpdatePopup"
    width: 480
    height: 220
    header: null
    padding: 0
    topPadding: 0
    // Light in both themes, its texts in the edited-text colour: so is the flat Cancel's, which
    // the window's palette would make white in the dark theme.
    palette.windowText: UI.ArbeloTheme.ombcolorTextEdited
    readonly property string changeLogUrl: "https://updates.ruvidevi.org/arbelo/changelog.txt"

    contentItem: Item {
        Text {
            anchors.top: parent.top
            anchors.topMargin: 67
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 50
            anchors.rightMargin: 50
            text: qsTr("The application will restart and run an installation tool to perform the update.")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: UI.ArbeloTheme.popupFont
            color: UI.ArbeloTheme.ombcolorTextEdited
        }
        Text {
            id: changeLog
            objectName: "changeLogLink"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.bottom: okButton.bottom
            text: qsTr("View change log")
            font: UI.ArbeloTheme.hyperlinkFont
            color: changeLogHover.hovered ? UI.ArbeloTheme.ombcolorOrange1 : UI.ArbeloTheme.ombcolorTextEdited
            HoverHandler { id: changeLogHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: Qt.openUrlExternally(root.changeLogUrl) }
        }
        Button {
            id: cancelButton
            objectName: "updateCancel"
            anchors.right: okButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: okButton.verticalCenter
            width: 60
            flat: true
            text: qsTr("Cancel")
            onClicked: root.reject()
        }
        Button {
            id: okButton
            objectName: "updateOk"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 20
            anchors.bottomMargin: 20
            width: 64
            height: 26
            text: qsTr("OK")
            contentItem: Text {
                text: okButton.text
                font: Qt.font({ family: "Asap", pixelSize: 14, bold: true })
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 5
                color: okButton.pressed ? UI.ArbeloTheme.ombcolorOrange1Pressed
                                        : okButton.hovered ? UI.ArbeloTheme.ombcolorOrange1Over : UI.ArbeloTheme.ombcolorOrange1
            }
            onClicked: {
                root.accept()
                Arbelo.restartForUpdate()
            }
        }
    }
}
