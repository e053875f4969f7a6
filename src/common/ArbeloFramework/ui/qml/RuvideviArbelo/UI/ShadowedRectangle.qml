import QtQuick
import ZkQuick 1.0
import RuvideviArbelo.UI 1.0

// A rectangle with four corner radii, a border and a fuzzy shadow; children go above the fill.
Item {
    id: root

    property real radius: 0
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomRightRadius: radius
    property real bottomLeftRadius: radius
    property color color: "white"
    property alias border: fill.border
    property bool clipContent: false

    property bool shadowVisible: true
    property color shadowColor: Qt.rgba(0, 0, 0, 0.3)
    property int shadowX: 0
    property int shadowY: 2
    property real shadowBlur: 4
    property real shadowSpread: 0

    default property alias content: contentArea.data

    ZkRectangle {
        id: shadow
        objectName: "shadow"
        visible: root.shadowVisible && root.shadowColor.a > 0
        x: root.shadowX - root.shadowSpread
        y: root.shadowY - root.shadowSpread
        width: root.width + 2 * root.shadowSpread
        height: root.height + 2 * root.shadowSpread
        topLeftRadius: root.topLeftRadius + root.shadowSpread
        topRightRadius: root.topRightRadius + root.shadowSpread
        bottomRightRadius: root.bottomRightRadius + root.shadowSpread
        bottomLeftRadius: root.bottomLeftRadius + root.shadowSpread
        color: root.shadowColor
        fuzzyColor: root.shadowColor
        fuzzyRadius: root.shadowBlur
        antialiasing: UISettings.antialiasing
    }

    ZkRectangle {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        topLeftRadius: root.topLeftRadius
        topRightRadius: root.topRightRadius
        bottomRightRadius: root.bottomRightRadius
        bottomLeftRadius: root.bottomLeftRadius
        color: root.color
        antialiasing: UISettings.antialiasing
    }

    Item {
        id: contentArea
        anchors.fill: parent
        clip: root.clipContent
    }
}
