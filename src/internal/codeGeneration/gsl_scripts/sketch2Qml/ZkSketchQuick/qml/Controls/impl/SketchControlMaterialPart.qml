// Part primitive of the Material kind: a rectangle styled by the look, inside margins of the
// look's paddings, hidden without a look. Assigning one of the aliased properties overrides the
// look for that property.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: part

    property RectangleData partData: null
    property alias item: rectangle
    property alias radius: rectangle.radius
    property alias topLeftRadius: rectangle.topLeftRadius
    property alias topRightRadius: rectangle.topRightRadius
    property alias bottomLeftRadius: rectangle.bottomLeftRadius
    property alias bottomRightRadius: rectangle.bottomRightRadius
    property alias fillColor: rectangle.fillColor
    property alias fillOpacity: rectangle.fillOpacity
    property alias borderColor: rectangle.borderColor
    property alias borderWidth: rectangle.borderWidth
    property alias borderOpacity: rectangle.borderOpacity
    property alias borderPosition: rectangle.borderPosition
    property alias borderLineCap: rectangle.borderLineCap
    property alias borderLineJoin: rectangle.borderLineJoin
    property alias borderDashPattern: rectangle.borderDashPattern

    SketchRectangle {
        id: rectangle
        anchors.fill: parent
        anchors.leftMargin: part.partData ? part.partData.leftPadding : 0
        anchors.rightMargin: part.partData ? part.partData.rightPadding : 0
        anchors.topMargin: part.partData ? part.partData.topPadding : 0
        anchors.bottomMargin: part.partData ? part.partData.bottomPadding : 0
        layerStyle: part.partData
        visible: layerStyle !== null
        radius: part.partData ? part.partData.radius : 0
        topLeftRadius: part.partData ? part.partData.topLeftRadius : 0
        topRightRadius: part.partData ? part.partData.topRightRadius : 0
        bottomLeftRadius: part.partData ? part.partData.bottomLeftRadius : 0
        bottomRightRadius: part.partData ? part.partData.bottomRightRadius : 0
    }
}
