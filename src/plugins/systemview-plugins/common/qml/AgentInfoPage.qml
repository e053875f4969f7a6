// The information page of an agent class's instance: its class, the class's description and the
// instance's comment, edited in place (one undoable edit when the field is left).
import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView

Column {
    id: root
    property var instance: null
    readonly property var classObject: instance ? instance.classObject : null
    // The width of the rows, inside the padding.
    readonly property real rowWidth: width - 24
    width: parent ? parent.width : 300
    leftPadding: 12
    spacing: 6
    topPadding: 8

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
        text: root.classObject ? root.classObject.description : ""
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 12
        maximumLineCount: 12
        elide: Text.ElideRight
    }
    Text { text: qsTr("Comment"); color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 13 }
    S.TextfieldSmallDark {
        id: comment
        objectName: "commentInput"
        width: root.rowWidth; height: 24
        selectByMouse: true
        placeholderText: qsTr("No comment")
        Binding on text { when: !comment.activeFocus; value: root.instance ? root.instance.comment : ""; restoreMode: Binding.RestoreNone }
        onEditingFinished: {
            if (root.instance && text !== root.instance.comment)
                SystemViewManager.updateInstanceComment(root.instance, text)
        }
    }
}
