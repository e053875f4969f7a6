// Design symbol UIElementsCheckboxIconEmpty: a static drawing of 16×16.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root


    implicitWidth: 16
    implicitHeight: 16

    SketchRectangle {
        id: rect
        objectName: "rect"
        x: 0
        y: 0
        width: 16
        height: 16
        fillColor: "transparent"
        borderColor: ArbeloUISketchTheme.ombGreyGrey4
        borderWidth: 1.33
        borderPosition: SketchBorderPosition.Inside
        radius: 1.33
    }
}
