import QtQuick
import QtQuick.Templates as T
import Arbelo.UI.Sketch.impl 1.0 as I
import RuvideviArbelo.UI 1.0

// The shared rich-text formatting popup: a Toolbox showing the format given in its properties,
// whose choices are relayed as change... signals and addImage(). The shared toolbar controller
// creates one and binds it to the current rich text area.
T.Popup {
    id: root

    property bool bold: false
    property bool italic: false
    property bool underline: false
    property bool strikeOut: false
    property int horizontalAlignment: Qt.AlignLeft
    property bool isInList: false
    property color foregroundColor: "black"
    property color backgroundColor: "transparent"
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
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    closePolicy: T.Popup.NoAutoClose
    onClosed: toolbox.closeAllSubPopups()

    contentItem: I.Toolbox {
        id: toolbox
        antialiasing: UISettings.antialiasing
        objectName: "toolbox"
        bold: root.bold
        italic: root.italic
        underline: root.underline
        strikeOut: root.strikeOut
        isInList: root.isInList
        horizontalAlignment: root.horizontalAlignment
        foregroundColor: root.foregroundColor
        backgroundColor: root.backgroundColor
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
