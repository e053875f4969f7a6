import QtQuick
import QtQuick.Controls
import Arbelo.SystemView

// Asks whether an action that renames pasted agents, or takes the agent flag from others, goes on:
// one line per agent that stops being one, then one per agent renamed; "CONTINUE" emits
// acceptAction, "Cancel" cancelAction. Closing forgets the lines and the data of the action.
Popup {
    id: root
    property var willBeUntoggled: []
    property var willBeRenamed: ({})
    readonly property alias messages: messageModel
    signal acceptAction()
    signal cancelAction()
    // Emitted when the popup closes: the variants drop the data of their action.
    signal clearData()

    // 440 x 220 for up to four lines; it grows with more, as far as the window leaves room, and
    // the lines scroll beyond that (each of many renames is seen before the answer).
    readonly property real aroundLines: 220 - 84
    width: 440
    height: Math.max(220, Math.min(aroundLines + lines.contentHeight, (parent ? parent.height : 220) - 40))
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    padding: 16

    ListModel { id: messageModel }

    // The lines shown, in order.
    function messageLines() {
        var result = []
        for (var i = 0; i < messageModel.count; ++i)
            result.push(messageModel.get(i).line)
        return result
    }

    onAboutToShow: {
        messageModel.clear()
        for (var i = 0; i < root.willBeUntoggled.length; ++i)
            messageModel.append({ "line": qsTr("Existing %1 will be unmarked as an agent").arg(root.willBeUntoggled[i]) })
        for (var name in root.willBeRenamed)
            messageModel.append({ "line": qsTr("Copied %1 will be renamed as %2").arg(name).arg(root.willBeRenamed[name]) })
    }
    onClosed: {
        messageModel.clear()
        root.willBeUntoggled = []
        root.willBeRenamed = {}
        root.clearData()
    }

    background: Rectangle {
        radius: 6
        color: SystemViewTheme.palette.windowColor
        border.width: 1
        border.color: SystemViewTheme.palette.toolDefaultBorderColor
    }

    contentItem: Item {
        // Return and Enter press the button that has the focus (Tab moves it), else CONTINUE.
        focus: true
        Keys.onPressed: function (event) {
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return
            event.accepted = true
            if (cancelButton.activeFocus)
                cancelButton.clicked()
            else
                continueButton.clicked()
        }
        Text {
            id: title
            objectName: "conflictsTitle"
            text: qsTr("This action creates conflicts")
            color: SystemViewTheme.palette.textColor
            font.pixelSize: 16
            font.bold: true
        }
        ListView {
            id: lines
            objectName: "conflictLines"
            anchors.top: title.bottom
            anchors.topMargin: 10
            width: parent.width
            height: Math.min(contentHeight, root.height - root.aroundLines)
            clip: true
            interactive: contentHeight > height
            model: messageModel
            // Shown for as long as lines lie beyond the list's end: the sign that there are more.
            ScrollBar.vertical: ScrollBar {
                policy: lines.contentHeight > lines.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            delegate: Text {
                required property string line
                width: ListView.view.width
                text: line
                color: SystemViewTheme.palette.textColor
                font.pixelSize: 13
                elide: Text.ElideRight
                height: 21
                verticalAlignment: Text.AlignVCenter
            }
        }
        Text {
            anchors.top: lines.bottom
            anchors.topMargin: 10
            text: qsTr("Do you want to continue?")
            color: SystemViewTheme.palette.textColor
            font.pixelSize: 13
        }
        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 8
            Button {
                id: cancelButton
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: {
                    root.cancelAction()
                    root.close()
                }
            }
            Button {
                id: continueButton
                objectName: "continueButton"
                text: qsTr("CONTINUE")
                highlighted: true
                // The popup's own colours turned round, readable in both themes: its text colour
                // behind its background colour.
                palette.dark: SystemViewTheme.palette.textColor
                palette.brightText: SystemViewTheme.palette.windowColor
                onClicked: {
                    root.acceptAction()
                    root.close()
                }
            }
        }
    }
}
