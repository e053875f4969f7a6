// A line layer: the native primitive with its border bound to a layer style. Lines have no
// fill; the fill properties only let generated style overrides load.
import QtQuick 2.15
import ZkSketchQuick 1.0

SketchLinePrimitive {
    property SketchLayerStyle layerStyle: null

    opacity: layerStyle ? layerStyle.opacity : 1.0
    borderPosition: layerStyle ? layerStyle.borderPosition : SketchBorderPosition.Inside
    borderColor: layerStyle ? layerStyle.borderColor : "#000000"
    borderOpacity: layerStyle ? layerStyle.borderOpacity : 1.0
    borderWidth: layerStyle ? layerStyle.borderWidth : 1.0
    borderLineCap: layerStyle ? layerStyle.borderLineCap : Qt.FlatCap
    borderLineJoin: layerStyle ? layerStyle.borderLineJoin : Qt.SvgMiterJoin
    borderDashPattern: layerStyle ? layerStyle.borderDashPattern : ""

    property color fillColor: "transparent"
    property real fillOpacity: 1.0
    property int fillRule: 0
}
