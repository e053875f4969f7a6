import QtQuick

// The underlined title of a group of conflicts.
Text {
    property string title
    text: title
    font.pixelSize: 15; font.bold: true; font.underline: true
    color: "#373940"
    height: 28; verticalAlignment: Text.AlignBottom
}
