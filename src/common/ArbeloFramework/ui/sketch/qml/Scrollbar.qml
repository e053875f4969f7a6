// Design symbol Scrollbar: a thin scroll bar, its handle only.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchMaterialScrollBar {
    id: root

    implicitWidth: 10
    implicitHeight: 10
    defaultHandle: RectangleData {
        fillColor: ArbeloUISketchTheme.ombGreyGrey5Tool
        borderWidth: 0
        opacity: 0.6
        radius: 4
        leftPadding: 1
        topPadding: 1
        rightPadding: 1
        bottomPadding: 1
    }
    activeHandle: RectangleData {
        fillColor: ArbeloUISketchTheme.ombGreyGrey5
        borderWidth: 0
        opacity: 0.4
        radius: 4
        leftPadding: 1
        topPadding: 1
        rightPadding: 1
        bottomPadding: 1
    }
}
