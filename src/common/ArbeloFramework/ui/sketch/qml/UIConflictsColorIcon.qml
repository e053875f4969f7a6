// Design symbol UIConflictsColorIcon: a static drawing of 16×16.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias colorOval: colorOval
    property alias colorBorder: colorBorder

    implicitWidth: 16
    implicitHeight: 16

    SketchOval {
        id: colorOval
        objectName: "colorOval"
        x: 2
        y: 2
        width: 12
        height: 12
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmb
        borderWidth: 0
    }
    SketchRectangle {
        id: colorBorder
        objectName: "colorBorder"
        x: 1
        y: 1
        width: 14
        height: 14
        fillColor: "transparent"
        borderColor: ArbeloUISketchTheme.ombColorWhite
        borderWidth: 1
        borderPosition: SketchBorderPosition.Inside
        radius: 7
    }
}
