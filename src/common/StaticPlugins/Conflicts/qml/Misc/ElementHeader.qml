import QtQuick

// The header of an element block: name, value-type bullet and status word.
Row {
    id: root
    property string name
    property int valueType: -1
    property bool showBullet: true
    property string status
    spacing: 8
    height: 22
    IOTypeBullet { anchors.verticalCenter: parent.verticalCenter; valueType: root.valueType; visible: root.showBullet }
    Text { anchors.verticalCenter: parent.verticalCenter; text: root.name; font.pixelSize: 14; font.bold: true }
    Text { anchors.verticalCenter: parent.verticalCenter; text: root.status; font.pixelSize: 12; color: "#f39200"
           visible: root.status.length > 0 }
}
