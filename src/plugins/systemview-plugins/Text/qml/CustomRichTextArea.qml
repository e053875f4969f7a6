import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI.Sketch.impl 1.0 as I

// The note's text area: the UI kit's rich-text area with its rich-text handler (shared with the
// palette through the controller), the note's vertical alignment, a text colour and a cursor that
// stay readable on a dark background, and Page Up / Page Down.
I.TextareaRichtextNoscroll {
    id: root
    property bool locked: false
    property bool backgroundIsDark: false
    property int verticalAlignment: Qt.AlignVCenter
    readonly property alias textEdit: root.textArea
    readonly property bool hasActiveFocus: root.activeFocus || root.textArea.activeFocus
    readOnly: locked
    placeholderText: qsTr("Write a text")
    // The note is styled from its palette, not from the shared floating toolbar.
    SharedRichTextToolbar.visible: false

    // Drops the selection, keeping the cursor where it is and the text where it is scrolled.
    function deselect() {
        const position = root.textArea.cursorPosition
        root.textArea.deselect()
        root.textArea.cursorPosition = position
    }
    function resetCursorPositionToOrigin() {
        root.textArea.deselect()
        root.textArea.cursorPosition = 0
    }
    onLockedChanged: if (locked) root.deselect()

    Binding { target: root.textArea; property: "verticalAlignment"; value: root.verticalAlignment }
    // The text edit moves its laid-out text to a new alignment only when it redraws: a change of
    // the selection colour makes it.
    onVerticalAlignmentChanged: {
        const colour = root.textArea.selectionColor
        root.textArea.selectionColor = Qt.rgba(colour.r, colour.g, colour.b, 0)
        root.textArea.selectionColor = colour
    }
    Binding { target: root.textArea; property: "persistentSelection"; value: true }
    Binding {
        target: root.textArea; property: "color"
        value: root.backgroundIsDark ? S.ArbeloUISketchTheme.richTextColorGrey : S.ArbeloUISketchTheme.richTextColorBlack
    }
    Binding { target: root.textArea; property: "cursorDelegate"; value: cursorComponent }
    // An empty note written into starts centred.
    Connections {
        target: root.textArea
        function onActiveFocusChanged() {
            if (root.textArea.activeFocus && root.isEmpty && !root.readOnly)
                root.documentHandler.horizontalAlignment = Qt.AlignHCenter
        }
    }

    // The cursor: as wide as the text edit's own, shown only while the note is edited, blinking
    // at half the platform's flash time and shown at once whenever it moves.
    Component {
        id: cursorComponent
        Rectangle {
            id: cursor
            objectName: "noteCursor"
            property bool blinkOn: true
            readonly property bool editing: root.textArea.activeFocus && !root.textArea.readOnly
            width: Math.max(1, root.textArea.cursorRectangle.width)
            color: root.backgroundIsDark ? S.ArbeloUISketchTheme.richTextColorGrey : root.textArea.color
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
                target: root.textArea
                function onCursorPositionChanged() { cursor.blinkOn = true; blink.restart() }
            }
        }
    }

    // Page Up / Page Down: the cursor moves by as many lines as the area shows.
    function _pageLines() {
        const edit = root.textArea
        return edit.height > 0 ? Math.round(root.height / edit.height * edit.lineCount) : 0
    }
    // (the text edit takes these keys before any shortcut: they reach this item first)
    keysForwardTo: [pageKeys]
    Item {
        id: pageKeys
        Keys.onPressed: (event) => {
            const down = event.matches(StandardKey.MoveToNextPage)
            if (!down && !event.matches(StandardKey.MoveToPreviousPage))
                return
            event.accepted = true
            const lines = root._pageLines()
            if (lines > 0)
                root.textArea.cursorPosition = root.documentHandler.positionForDeltaLines(down ? lines : -lines)
        }
    }
}
