import QtQuick
import QtQuick.Controls
import Arbelo.Class.OmbClass 1.0
import Arbelo.UI.Sketch 1.0
import "../../Overlays"
import "../../Misc"

// One reply of a service: its name (a name the service already uses shows in error), its
// description, its arguments, and its actions while hovered.
Column {
    id: root

    property var reply: null
    // Its place among its service's replies.
    property int replyIndex: 0
    property var service: null
    property var classObject: null
    property var controller: null
    property bool editable: false
    property bool descriptionRevealed: false
    readonly property bool showDescription: reply !== null && (reply.description.length > 0 || descriptionRevealed)

    objectName: "reply_" + (reply ? reply.name : "")
    spacing: 2

    Connections {
        target: root.reply
        ignoreUnknownSignals: true
        function onForceDescriptionTextAreaVisible() {
            root.descriptionRevealed = true;
            descriptionField.focusText();
        }
    }

    Row {
        spacing: 8
        height: 30
        HoverHandler { id: hover }
        TextField {
            objectName: "replyNameField"
            width: 200
            enabled: root.editable
            // Left of the row: add a reply before or after it.
            ReplyAddDragOverlay {
                visible: root.editable && root.controller !== null
                x: -width - 4
                y: (parent.height - height) / 2
                height: 30
                blockHovered: hover.hovered
                onAddItem: after => root.controller.createReply(root.classObject, root.service, root.replyIndex + (after ? 1 : 0))
            }
            font.bold: true
            readonly property bool taken: root.reply !== null && text !== root.reply.name && root.controller !== null
                                          && root.controller.isReplyNameAlreadyUsed(root.service, text)
            // A used name shows in error with the free name that the reply takes instead.
            readonly property string proposal: taken ? root.controller.generateValidReplyName(root.service, text, root.reply.name) : ""
            color: taken ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.missingSwatch2A2A2A
            ToolTip.visible: taken && activeFocus
            ToolTip.text: qsTr("Already used: the reply will be named %1").arg(proposal)
            text: root.reply ? root.reply.name : ""
            onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => root.reply ? root.reply.name : "")
            onEditingFinished: {
                if (root.controller && root.reply && text.length > 0 && text !== root.reply.name)
                    root.controller.updateReplyName(root.classObject, root.service, root.reply, taken ? proposal : text);
            }
        }
        ReplyActionsOverlay {
            objectName: "replyActions"
            anchors.verticalCenter: parent.verticalCenter
            // Kept in the row's layout while hidden, so that showing it moves nothing under the pointer.
            opacity: root.editable && hover.hovered ? 1 : 0
            enabled: opacity > 0
            onAddArgument: root.controller.createReplyArgument(root.classObject, root.service, root.reply, root.reply.arguments.count)
            onRevealDescription: OmbClassManager.forceReplyDescriptionVisible(root.reply)
            onDuplicate: root.controller.duplicateReply(root.classObject, root.service, root.reply)
            onRemove: root.controller.deleteReply(root.classObject, root.service, root.reply)
        }
    }
    DescriptionArea {
        id: descriptionField
        objectName: "replyDescriptionField"
        visible: root.showDescription
        width: 420
        editable: root.editable
        description: root.reply ? root.reply.description : ""
        onEdited: text => {
            if (root.reply && text !== root.reply.description)
                OmbClassManager.updateReplyDescription(root.classObject, root.service, root.reply, text);
        }
    }
    Column {
        x: 20
        spacing: 2
        ElementListRepeater {
            list: root.reply ? root.reply.arguments : null
            delegate: ReplyArgumentItem {
                argument: model.QtObject
                argumentIndex: index
                owner: root.reply
                service: root.service
                classObject: root.classObject
                controller: root.controller
                editable: root.editable
            }
        }
    }
}
