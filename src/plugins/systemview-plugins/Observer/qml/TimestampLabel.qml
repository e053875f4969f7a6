import QtQuick

// The time a value arrived, and its network timestamp when it has one.
Row {
    property string timestamp: ""
    property bool hasOmbTimestamp: false
    property string ombTimestamp: ""
    height: 14
    spacing: 14
    Text { text: parent.timestamp; color: "#9F9F9F"; font.family: "JetBrains Mono"; font.pixelSize: 10; font.bold: true; font.italic: true }
    Text { visible: parent.hasOmbTimestamp; text: "⏱ " + parent.ombTimestamp; color: "#9F9F9F"; font.family: "JetBrains Mono"; font.pixelSize: 10; font.bold: true; font.italic: true }
}
