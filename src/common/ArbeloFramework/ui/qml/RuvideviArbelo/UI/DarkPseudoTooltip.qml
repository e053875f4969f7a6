import QtQuick
import RuvideviArbelo.UI 1.0

// A dark label that looks like a tooltip, scaled by `zoom` (kept within 1 and 2).
ShadowedRectangle {
    id: root

    property alias text: label.text
    property alias font: label.font
    property alias textColor: label.color
    property real zoom: 1
    readonly property real _scale: Math.max(1, Math.min(2, zoom))

    width: label.implicitWidth + 20
    height: 28
    radius: 3
    color: ArbeloTheme.grey8
    shadowColor: Qt.rgba(0, 0, 0, 0.35)
    scale: _scale
    transformOrigin: Item.TopLeft

    Text {
        id: label
        objectName: "label"
        anchors.fill: parent
        leftPadding: 10
        rightPadding: 10
        verticalAlignment: Text.AlignVCenter
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Bold
        color: ArbeloTheme.white
        elide: Text.ElideRight
    }
}
