import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// A rich-text area without scrolling, bound to a RichTextDocumentHandler: dropped files become
// images at the drop place; Ctrl+B, Ctrl+I and Ctrl+U toggle bold, italic and underline; while it
// is editable and focused (or its image dialog is open) the shared formatting toolbar shows its
// format above its right edge.
DropArea {
    id: root
    antialiasing: UISettings.antialiasing

    readonly property alias documentHandler: handler
    readonly property alias textArea: area
    readonly property bool isEmpty: handler.isEmpty
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property bool readOnly: false
    property real toolboxYOffset: 4
    // Items given the text edit's key presses before it (a user of the area adds keys the text
    // edit would otherwise take).
    property list<Item> keysForwardTo

    signal editingFinished()

    implicitWidth: 240
    implicitHeight: Math.max(40, area.implicitHeight)

    onDropped: (drop) => {
        if (root.readOnly || !drop.hasUrls)
            return;
        const position = area.mapFromItem(root, drop.x, drop.y);
        handler.addUrlsAt(drop.urls, position.x, position.y);
        drop.accept();
    }

    S.TextareaRichtextNoscroll {
        id: area
        objectName: "textArea"
        anchors.fill: parent
        textFormat: TextEdit.RichText
        readOnly: root.readOnly
        wrapMode: TextEdit.Wrap
        Keys.forwardTo: root.keysForwardTo
        onEditingFinished: root.editingFinished()
    }

    RichTextDocumentHandler {
        id: handler
        textEdit: area
    }

    Shortcut {
        sequences: [StandardKey.Bold]
        enabled: area.activeFocus && !root.readOnly
        onActivated: handler.bold = !handler.bold
    }
    Shortcut {
        sequences: [StandardKey.Italic]
        enabled: area.activeFocus && !root.readOnly
        onActivated: handler.italic = !handler.italic
    }
    Shortcut {
        sequences: [StandardKey.Underline]
        enabled: area.activeFocus && !root.readOnly
        onActivated: handler.underline = !handler.underline
    }

    // The shared formatting toolbar, while the area is edited or its image dialog is open.
    SharedRichTextToolbar.visible: root.visible && !root.readOnly && (area.activeFocus || handler.dialogOpened)
    SharedRichTextToolbar.itemWidth: root.width
    SharedRichTextToolbar.y: -36 + root.toolboxYOffset
    SharedRichTextToolbar.bold: handler.bold
    SharedRichTextToolbar.italic: handler.italic
    SharedRichTextToolbar.underline: handler.underline
    SharedRichTextToolbar.strikeOut: handler.strikeOut
    SharedRichTextToolbar.horizontalAlignment: handler.horizontalAlignment
    SharedRichTextToolbar.isInList: handler.isInList
    SharedRichTextToolbar.foregroundColor: handler.foregroundColor
    SharedRichTextToolbar.backgroundColor: handler.backgroundColor
    SharedRichTextToolbar.onChangeBold: (value) => handler.bold = value
    SharedRichTextToolbar.onChangeItalic: (value) => handler.italic = value
    SharedRichTextToolbar.onChangeUnderline: (value) => handler.underline = value
    SharedRichTextToolbar.onChangeStrikeOut: (value) => handler.strikeOut = value
    SharedRichTextToolbar.onChangeHorizontalAlignment: (value) => handler.horizontalAlignment = value
    SharedRichTextToolbar.onChangeIsInList: (value) => handler.isInList = value
    SharedRichTextToolbar.onChangeForegroundColor: (value) => handler.foregroundColor = value
    SharedRichTextToolbar.onChangeBackgroundColor: (value) => handler.backgroundColor = value
    SharedRichTextToolbar.onAddImage: handler.addImage()
}
