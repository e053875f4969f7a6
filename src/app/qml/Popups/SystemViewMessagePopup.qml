import QtQuick
import QtQuick.Controls
import Arbelo.SystemView

// An informative message: a title, the reason below it and "OK", which Return and Enter press as
// well (Escape closes it too).
Popup {
    id: root
    property string title: ""
    property string informativeText: ""

    width: Math.min(800, Math.max(360, Math.max(titleText.implicitWidth, messageText.implicitWidth) + 2 * padding))
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    padding: 16

    // Shows a message (a message shown meanwhile is replaced).
    function show(title, informativeText) {
        root.close()
        root.title = title
        root.informativeText = informativeText
        root.open()
    }

    background: Rectangle {
        radius: 6
        color: SystemViewTheme.palette.windowColor
        border.width: 1
        border.color: SystemViewTheme.palette.toolDefaultBorderColor
    }

    contentItem: Column {
        spacing: 12
        focus: true
        Keys.onPressed: function (event) {
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return
            event.accepted = true
            okButton.clicked()
        }
        Text {
            id: titleText
            objectName: "messageTitle"
            text: root.title
            color: SystemViewTheme.palette.textColor
            font.pixelSize: 16
            font.bold: true
        }
        Text {
            id: messageText
            objectName: "messageText"
            width: Math.min(implicitWidth, 800 - 2 * root.padding)
            text: root.informativeText
            visible: text !== ""
            wrapMode: Text.Wrap
            color: SystemViewTheme.palette.textColor
            font.pixelSize: 13
        }
        Item {
            width: parent.width
            height: okButton.implicitHeight
            Button {
                id: okButton
                objectName: "okButton"
                anchors.right: parent.right
                text: qsTr("OK")
                onClicked: root.close()
            }
        }
    }
}
