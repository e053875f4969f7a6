// Design symbol UIElementsCheckboxIconCheckedHover: a static drawing of 16×16.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultIndicator: defaultIndicator
    property alias hoverFeedback: hoverFeedback

    implicitWidth: 16
    implicitHeight: 16

    SketchRectangle {
        id: rect
        objectName: "rect"
        x: 0
        y: 0
        width: 16
        height: 16
        fillColor: ArbeloUISketchTheme.ombColorWhite
        borderWidth: 0
        radius: 1.33
    }
    SketchSimpleImage {
        id: defaultIndicator
        objectName: "defaultIndicator"
        x: 1
        y: 3
        width: 14
        height: 11
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultIndicator__42B9BA0B-8E40-C95A-31CD-B1F81B113166.png"
    }
    SketchRectangle {
        id: hoverFeedback
        objectName: "hoverFeedback"
        x: 0
        y: 0
        width: 16
        height: 16
        fillColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
        borderWidth: 0
        opacity: 0.25
        radius: 1
    }
}
