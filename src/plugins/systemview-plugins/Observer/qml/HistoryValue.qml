import QtQuick

// One history entry: its time and its value.
Column {
    property var entry: null
    property bool showTimestamp: true
    TimestampLabel { visible: parent.showTimestamp; timestamp: entry ? entry.time : ""; hasOmbTimestamp: entry ? entry.hasOmbTimestamp : false; ombTimestamp: entry ? entry.timestampOmbStr : "" }
    Text {
        width: parent.width; height: 30; clip: true; elide: Text.ElideRight; wrapMode: Text.WrapAnywhere
        textFormat: Text.PlainText
        color: entry && entry.valueIsEmpty ? "#9F9F9F" : "white"
        font.family: "JetBrains Mono"; font.pixelSize: 12; font.bold: true; font.italic: entry ? entry.valueIsEmpty : false
        text: !entry ? "" : entry.valueIsNull ? (entry.type === 3 ? qsTr("(null string)") : entry.type === 6 ? qsTr("(null data)") : "")
              : entry.valueIsEmpty ? qsTr("(empty string)") : String(entry.displayedValue)
    }
}
