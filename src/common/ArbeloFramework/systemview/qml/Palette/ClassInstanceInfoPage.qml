import QtQuick
import Arbelo.SystemView

// The information page of a class instance: its class and its comment, which is edited in place
// (written as one undo step when the field loses the focus or Return is pressed).
Column {
    id: root
    property var instance: null
    spacing: 6

    Text {
        width: root.width
        text: root.instance && root.instance.classObject ? root.instance.classObject.name : ""
        color: SystemViewTheme.palette.textColor
        font.pixelSize: 12
        elide: Text.ElideRight
    }
    Rectangle {
        width: root.width
        height: Math.max(60, comment.contentHeight + 12)
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: comment.activeFocus ? SystemViewTheme.palette.selectionColor
                                          : SystemViewTheme.palette.toolDefaultBorderColor
        TextEdit {
            id: comment
            objectName: "commentField"
            anchors.fill: parent
            anchors.margins: 6
            text: root.instance && root.instance.comment ? root.instance.comment : ""
            color: SystemViewTheme.palette.textColor
            wrapMode: TextEdit.Wrap
            font.pixelSize: 12
            function commit() {
                if (root.instance && text !== (root.instance.comment ? root.instance.comment : ""))
                    SystemViewManager.updateInstanceComment(root.instance, text)
            }
            onActiveFocusChanged: if (!activeFocus) commit()
            Keys.onReturnPressed: function (event) {
                if (event.modifiers & Qt.ShiftModifier) {
                    event.accepted = false
                    return
                }
                commit()
                focus = false
            }
        }
    }
}
