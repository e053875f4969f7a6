import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// The note's cursor: as wide as the text edit's own, shown only while the note is edited, blinking
// at half the platform's flash time and shown at once whenever it moves or the blinking restarts.
Rectangle {
    id: cursor
    objectName: "noteCursor"
    // The text edit whose cursor this is, and whether the note's background is dark.
    property Item textEdit: null
    property bool backgroundIsDark: false
    property bool blinkOn: true
    readonly property bool editing: textEdit ? textEdit.activeFocus && !textEdit.readOnly : false
    width: textEdit ? Math.max(1, textEdit.cursorRectangle.width) : 1
    color: backgroundIsDark || !textEdit ? S.ArbeloUISketchTheme.richTextColorGrey : textEdit.color
    visible: editing && blinkOn
    onEditingChanged: { blinkOn = true; blink.restart() }
    Timer {
        id: blink
        interval: Math.max(1, Qt.styleHints.cursorFlashTime / 2)
        repeat: true
        running: cursor.editing && Qt.styleHints.cursorFlashTime > 0
        onTriggered: cursor.blinkOn = !cursor.blinkOn
    }
    Connections {
        target: cursor.textEdit
        function onCursorPositionChanged() { cursor.blinkOn = true; blink.restart() }
    }
}
