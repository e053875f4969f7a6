// Design symbol UIElementsBackgroundFocusedBackgroundDark: a static drawing of 24×24.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root


    implicitWidth: 24
    implicitHeight: 24

    SketchRectangle {
        id: rect
        objectName: "rect"
        anchors.fill: parent
        fillColor: ArbeloUISketchTheme.ombGreyGrey8DarkBkgOver
        borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
        borderWidth: 1
        borderPosition: SketchBorderPosition.Inside
        radius: 3
    }
}
