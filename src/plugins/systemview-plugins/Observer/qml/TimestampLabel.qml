import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The time a value arrived and, when it has one, its network timestamp after the timestamp glyph,
// in the kit's grey 4, in either theme.
Item {
    id: root
    property color textColor: S.ArbeloUISketchTheme.ombGreyGrey4
    property string timestamp: ""
    property bool hasOmbTimestamp: false
    property string ombTimestamp: ""
    implicitWidth: row.implicitWidth
    implicitHeight: 14
    height: 14

    Row {
        id: row
        anchors.bottom: parent.bottom
        Text {
            anchors.bottom: parent.bottom
            text: root.timestamp; color: root.textColor
            font.family: "JetBrains Mono"; font.pixelSize: 10; font.bold: true; font.italic: true; font.styleName: "Bold Italic"
        }
        Item { width: 14; height: 1; visible: root.hasOmbTimestamp }
        Text {
            anchors.bottom: parent.bottom
            visible: root.hasOmbTimestamp
            text: OmbarbeloFont.iconTimestamp; color: root.textColor
            font.family: "vorezidur-ariza"; font.pixelSize: 14
        }
        Item { width: 2; height: 1; visible: root.hasOmbTimestamp }
        Text {
            anchors.bottom: parent.bottom
            visible: root.hasOmbTimestamp
            text: root.ombTimestamp; color: root.textColor
            font.family: "JetBrains Mono"; font.pixelSize: 10; font.bold: true; font.italic: true; font.styleName: "Bold Italic"
        }
    }
}
