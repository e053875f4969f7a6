// Design symbol UIElementsCheckboxIconPartiallyCheckedPressed: a static drawing of 16×16.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultIndicator: defaultIndicator
    property alias pressFeedback: pressFeedback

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
    SketchRectangle {
        id: defaultIndicator
        objectName: "defaultIndicator"
        x: 3
        y: 7
        width: 10
        height: 2
        fillColor: ArbeloUISketchTheme.ombGreyGrey9
        borderWidth: 0
        radius: 1
    }
    SketchRectangle {
        id: pressFeedback
        objectName: "pressFeedback"
        x: 0
        y: 0
        width: 16
        height: 16
        fillColor: ArbeloUISketchTheme.ombGreyGrey4
        borderWidth: 0
        opacity: 0.5
        radius: 1
    }
}
