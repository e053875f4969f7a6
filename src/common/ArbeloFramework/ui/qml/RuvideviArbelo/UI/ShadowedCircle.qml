import QtQuick
import ZkQuick 1.0
import RuvideviArbelo.UI 1.0

// A disc with a border and a fuzzy shadow; children go above the fill.
Item {
    id: root

    property real radius: 10
    property color color: "white"
    property alias border: fill.border
    property bool clipContent: false

    property bool shadowVisible: true
    property color shadowColor: Qt.rgba(0, 0, 0, 0.3)
    property real shadowX: 0
    property real shadowY: 2
    property real shadowBlur: 4
    property real shadowSpread: 0

    default property alias content: contentArea.data

    implicitWidth: 2 * radius
    implicitHeight: 2 * radius

    ZkRectangle {
        objectName: "shadow"
        visible: root.shadowVisible && root.shadowColor.a > 0
        x: root.shadowX - root.shadowSpread
        y: root.shadowY - root.shadowSpread
        width: root.width + 2 * root.shadowSpread
        height: root.height + 2 * root.shadowSpread
        radius: Math.min(width, height) / 2
        color: root.shadowColor
        fuzzyColor: root.shadowColor
        fuzzyRadius: root.shadowBlur
        antialiasing: UISettings.antialiasing
    }

    ZkRectangle {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        color: root.color
        antialiasing: UISettings.antialiasing
    }

    Item {
        id: contentArea
        anchors.fill: parent
        clip: root.clipContent
    }
}
