// One material look of a control part: a layer style with corner radii and paddings.
import QtQuick 2.15
import ZkSketchQuick 1.0

SketchLayerStyle {
    property real radius: 0
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomLeftRadius: radius
    property real bottomRightRadius: radius
    property real leftPadding: 0
    property real rightPadding: 0
    property real topPadding: 0
    property real bottomPadding: 0
}
