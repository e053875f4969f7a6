// A labelled text option of a command line: the field shows the option's value while it has no
// focus; leaving it (unless Escape cancelled the edit) hands a changed text to committed(). Items
// given as lineData (a chooser button) lie at the right end of the field's line, which leaves them
// trailingWidth.
import QtQuick
import Arbelo.UI.Sketch 1.0 as S

Column {
    id: root
    property alias label: caption.text
    property string value: ""
    property bool editable: true
    readonly property alias input: field
    property alias lineData: line.data
    property real trailingWidth: 0
    signal committed(string text)
    spacing: 4

    Text {
        id: caption
        width: root.width; height: 16
        color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 14
        elide: Text.ElideRight
    }
    Item {
        id: line
        width: root.width; height: 24
        S.TextfieldSmallDark {
            id: field
            objectName: root.objectName + "Input"
            width: root.width - root.trailingWidth; height: 24
            enabled: root.editable
            selectByMouse: true
            placeholderText: ""
            property bool cancelled: false
            Keys.onEscapePressed: { cancelled = true; focus = false }
            onActiveFocusChanged: if (activeFocus) cancelled = false
            Binding on text { when: !field.activeFocus; value: root.value; restoreMode: Binding.RestoreNone }
            onEditingFinished: if (!cancelled && text !== root.value) root.committed(text)
        }
    }
}
