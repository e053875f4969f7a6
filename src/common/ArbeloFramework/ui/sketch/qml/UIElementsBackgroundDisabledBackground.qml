// Design symbol UIElementsBackgroundDisabledBackground: a static drawing of 185×24.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root


    implicitWidth: 185
    implicitHeight: 24

    SketchRectangle {
        id: rect
        objectName: "rect"
        anchors.fill: parent
        fillColor: ArbeloUISketchTheme.ombGreyGrey2InspectorBkg
        borderWidth: 0
        radius: 3
    }
}
