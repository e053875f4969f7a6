import QtQuick
import QtQuick.Controls

// The note's text area: rich text, centred placeholder, the note's vertical alignment.
TextArea {
    id: area
    property bool locked: false
    property bool backgroundIsDark: false
    readonly property bool isEmpty: length === 0
    textFormat: TextEdit.RichText
    persistentSelection: true
    wrapMode: TextEdit.Wrap
    readOnly: locked
    color: backgroundIsDark ? "white" : "#2A2A2A"
    placeholderText: qsTr("Write a text")
    background: null
}
