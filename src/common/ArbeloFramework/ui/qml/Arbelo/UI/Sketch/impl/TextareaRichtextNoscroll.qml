import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// A rich-text area without scrolling, bound to a RichTextDocumentHandler: dropped files become
// images at the drop place; Ctrl+B, Ctrl+I and Ctrl+U toggle bold, italic and underline; while it
// is editable and focused (or its image dialog is open) the formatting toolbar floats above it.
DropArea {
    id: root

    readonly property alias documentHandler: handler
    readonly property alias textArea: area
    readonly property bool isEmpty: handler.isEmpty
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property bool readOnly: false
    property real toolboxYOffset: 4
    readonly property bool toolbarShown: toolbar.visible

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

    RichTextToolbar {
        id: toolbar
        objectName: "richTextToolbar"
        documentHandler: handler
        y: -implicitHeight - root.toolboxYOffset
        visible: !root.readOnly && (area.activeFocus || handler.dialogOpened || toolbox.hasOpenSubPopup)
        onChangeBold: (value) => handler.bold = value
        onChangeItalic: (value) => handler.italic = value
        onChangeUnderline: (value) => handler.underline = value
        onChangeStrikeOut: (value) => handler.strikeOut = value
        onChangeIsInList: (value) => handler.isInList = value
        onChangeHorizontalAlignment: (value) => handler.horizontalAlignment = value
        onChangeForegroundColor: (value) => handler.foregroundColor = value
        onChangeBackgroundColor: (value) => handler.backgroundColor = value
        onAddImage: handler.addImage()
    }
}
