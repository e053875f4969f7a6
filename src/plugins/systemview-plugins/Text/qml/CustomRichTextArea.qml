import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The note's text area: the UI kit's scrolling rich-text area with its rich-text handler (shared
// with the palette through the controller), the note's vertical alignment, its text colour and a
// cursor that stay readable on its background, Page Up / Page Down, and dropped images. A text
// taller than the area scrolls (with the wheel while `wheelScrolls`), and the cursor stays in sight
// as it moves or the text grows.
S.TextareaRichtextTool {
    id: root
    property bool locked: false
    property bool backgroundIsDark: false
    // The text's colour where the text sets none itself.
    property color textColor: S.ArbeloUISketchTheme.richTextColorBlack
    property int verticalAlignment: Qt.AlignVCenter
    property string placeholderText: ""
    // Whether the wheel scrolls the text (otherwise it goes on to the view).
    property bool wheelScrolls: false
    readonly property alias documentHandler: handler
    readonly property bool isEmpty: handler.isEmpty
    readonly property alias textEdit: root.textArea
    readonly property bool hasActiveFocus: root.activeFocus || root.textArea.activeFocus
    // Whether the text is taller than the area.
    readonly property bool overflows: root.flickable.contentHeight > root.flickable.height + 0.5
    signal editingFinished()

    readOnly: locked
    wheelEnabled: wheelScrolls && overflows

    // Drops the selection, keeping the cursor where it is and the text where it is scrolled.
    function deselect() {
        const position = root.textArea.cursorPosition
        const scrolled = root.flickable.contentY
        root.textArea.deselect()
        root.textArea.cursorPosition = position
        root.flickable.contentY = scrolled
    }
    function resetCursorPositionToOrigin() {
        root.textArea.deselect()
        root.textArea.cursorPosition = 0
    }
    onLockedChanged: if (locked) root.deselect()

    // Scrolls the least that shows the whole cursor.
    function ensureCursorVisible() {
        const flickable = root.flickable
        const cursor = root.textArea.cursorRectangle
        const bottom = Math.max(0, flickable.contentHeight - flickable.height)
        let y = flickable.contentY
        if (cursor.y < y)
            y = cursor.y
        else if (cursor.y + cursor.height > y + flickable.height)
            y = cursor.y + cursor.height - flickable.height
        flickable.contentY = Math.max(0, Math.min(bottom, y))
    }
    Connections {
        target: root.textArea
        function onCursorRectangleChanged() { if (root.textArea.activeFocus) root.ensureCursorVisible() }
        function onEditingFinished() { root.editingFinished() }
        // An empty note written into starts centred.
        function onActiveFocusChanged() {
            if (root.textArea.activeFocus && root.isEmpty && !root.readOnly)
                handler.horizontalAlignment = Qt.AlignHCenter
        }
    }
    Connections {
        target: root.flickable
        function onContentHeightChanged() { if (root.textArea.activeFocus) Qt.callLater(root.ensureCursorVisible) }
    }

    // The text edit: rich text, as tall as its text (so that a taller text scrolls) or as the area.
    Binding { target: root.textArea; property: "textFormat"; value: TextEdit.RichText }
    Binding { target: root.textArea; property: "height"; value: Math.max(root.height, root.textArea.implicitHeight) }
    Binding { target: root.textArea; property: "placeholderText"; value: root.placeholderText }
    Binding { target: root.textArea; property: "verticalAlignment"; value: root.verticalAlignment }
    // The text edit moves its laid-out text to a new alignment only when it redraws: a change of
    // the selection colour makes it.
    onVerticalAlignmentChanged: {
        const colour = root.textArea.selectionColor
        root.textArea.selectionColor = Qt.rgba(colour.r, colour.g, colour.b, 0)
        root.textArea.selectionColor = colour
    }
    // While exactly one image is selected the selection's colour is transparent. (The text edit of
    // this Qt version still shades a selected image with the colour's red, green and blue at half
    // alpha, whatever the colour's own alpha.)
    readonly property color _selectionColour: Qt.rgba(S.ArbeloUISketchTheme.ombColorOrangeOmbLight.r,
                                                      S.ArbeloUISketchTheme.ombColorOrangeOmbLight.g,
                                                      S.ArbeloUISketchTheme.ombColorOrangeOmbLight.b,
                                                      handler.singleImageSelected ? 0 : 0.4)
    Binding { target: root.textArea; property: "selectionColor"; value: root._selectionColour }
    Binding { target: root.textArea; property: "persistentSelection"; value: true }
    Binding { target: root.textArea; property: "color"; value: root.textColor }
    Binding { target: root.textArea; property: "cursorDelegate"; value: cursorComponent }
    Binding { target: root.textArea; property: "wrapMode"; value: TextEdit.Wrap }

    RichTextDocumentHandler {
        id: handler
        textEdit: root.textArea
        // The handler's styling moves the text without telling the text edit: the cursor is
        // placed again.
        onWorkaroundRefreshCursor: root.textArea.refreshCursor(false)
    }

    // Files dropped on the note become images at the drop place (other drags go on to the note).
    DropArea {
        anchors.fill: parent
        onEntered: (drag) => { drag.accepted = drag.hasUrls }
        onDropped: (drop) => {
            if (root.readOnly || !drop.hasUrls)
                return
            const position = root.textArea.mapFromItem(root, drop.x, drop.y)
            handler.addUrlsAt(drop.urls, position.x, position.y)
            drop.accept()
        }
    }

    Shortcut {
        sequences: [StandardKey.Bold]
        enabled: root.textArea.activeFocus && !root.readOnly
        onActivated: handler.bold = !handler.bold
    }
    Shortcut {
        sequences: [StandardKey.Italic]
        enabled: root.textArea.activeFocus && !root.readOnly
        onActivated: handler.italic = !handler.italic
    }
    Shortcut {
        sequences: [StandardKey.Underline]
        enabled: root.textArea.activeFocus && !root.readOnly
        onActivated: handler.underline = !handler.underline
    }

    Component {
        id: cursorComponent
        CustomCursorDelegate {
            textEdit: root.textArea
            backgroundIsDark: root.backgroundIsDark
        }
    }

    // Page Up / Page Down: the cursor moves by as many lines as the area shows.
    function _pageLines() {
        const edit = root.textArea
        return edit.height > 0 ? Math.round(root.height / edit.height * edit.lineCount) : 0
    }
    // (the text edit leaves these keys to the items around it)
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
