import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView

// The information page of a class instance: its class (full name and version), the class's
// description and the instance's comment, edited in place (written as one undo step when the field
// loses the focus or Return is pressed; Shift+Return starts a new line).
Column {
    id: root
    property var instance: null
    readonly property var classObject: instance ? instance.classObject : null
    // The width of the rows, inside the padding.
    readonly property real rowWidth: width - 24
    width: parent ? parent.width : 300
    leftPadding: 12
    topPadding: 8
    spacing: 6

    Text {
        objectName: "className"
        width: root.rowWidth
        text: root.classObject ? root.classObject.fullyQualifiedName
                                 + (root.classObject.version ? "  " + root.classObject.version : "") : ""
        color: "white"; font.family: "Asap"; font.pixelSize: 14; font.weight: Font.Medium
        elide: Text.ElideRight
    }
    Text {
        objectName: "description"
        visible: text.length > 0
        width: root.rowWidth
        text: root.classObject && root.classObject.description ? root.classObject.description : ""
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 12
        maximumLineCount: 12
        elide: Text.ElideRight
    }
    Text { text: qsTr("Comment"); color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 13 }
    Rectangle {
        width: root.rowWidth
        height: Math.max(28, comment.contentHeight + 12)
        radius: 2
        color: S.ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
        border.width: 1
        border.color: comment.activeFocus ? S.ArbeloUISketchTheme.ombColorOrangeOmb : "transparent"
        TextEdit {
            id: comment
            objectName: "commentField"
            anchors.fill: parent
            anchors.margins: 6
            text: root.instance && root.instance.comment ? root.instance.comment : ""
            color: "white"; font.family: "Asap"; font.pixelSize: 13; font.bold: true
            selectionColor: S.ArbeloUISketchTheme.ombColorOrangeOmb
            selectByMouse: true
            wrapMode: TextEdit.Wrap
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
            Keys.onEnterPressed: function (event) { commit(); focus = false }
            Text {
                objectName: "commentPlaceholder"
                visible: comment.text.length === 0 && !comment.activeFocus
                text: qsTr("No comment")
                color: S.ArbeloUISketchTheme.ombGreyGrey4; font: comment.font
            }
        }
    }
}
