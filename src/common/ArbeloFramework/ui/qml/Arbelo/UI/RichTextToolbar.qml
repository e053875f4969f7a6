import QtQuick
import QtQuick.Templates as T
import Arbelo.UI.Sketch.impl 1.0 as I

// The shared rich-text formatting popup: a Toolbox showing the state of `documentHandler` (a
// RichTextDocumentHandler, may be null) whose choices are relayed as change... signals.
T.Popup {
    id: root

    property var documentHandler: null
    readonly property alias toolbox: toolbox

    signal changeBold(bool value)
    signal changeItalic(bool value)
    signal changeUnderline(bool value)
    signal changeStrikeOut(bool value)
    signal changeHorizontalAlignment(int value)
    signal changeIsInList(bool value)
    signal changeForegroundColor(color value)
    signal changeBackgroundColor(color value)
    signal addImage()

    padding: 0
    closePolicy: T.Popup.NoAutoClose
    onClosed: toolbox.closeAllSubPopups()

    contentItem: I.Toolbox {
        id: toolbox
        objectName: "toolbox"
        bold: root.documentHandler ? root.documentHandler.bold : false
        italic: root.documentHandler ? root.documentHandler.italic : false
        underline: root.documentHandler ? root.documentHandler.underline : false
        strikeOut: root.documentHandler ? root.documentHandler.strikeOut : false
        isInList: root.documentHandler ? root.documentHandler.isInList : false
        horizontalAlignment: root.documentHandler ? root.documentHandler.horizontalAlignment : Qt.AlignLeft
        foregroundColor: root.documentHandler ? root.documentHandler.foregroundColor : "black"
        backgroundColor: root.documentHandler ? root.documentHandler.backgroundColor : "transparent"
        onBoldToggled: (checked) => root.changeBold(checked)
        onItalicToggled: (checked) => root.changeItalic(checked)
        onUnderlinedToggled: (checked) => root.changeUnderline(checked)
        onStrikeOutToggled: (checked) => root.changeStrikeOut(checked)
        onListToggled: (checked) => root.changeIsInList(checked)
        onHorizontalAlignmentSelected: (alignment) => root.changeHorizontalAlignment(alignment)
        onForegroundColorSelected: (color) => root.changeForegroundColor(color)
        onBackgroundColorSelected: (color) => root.changeBackgroundColor(color)
        onAddImage: root.addImage()
    }
    background: null
}
