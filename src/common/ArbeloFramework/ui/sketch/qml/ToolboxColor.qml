// Design symbol ToolboxColor: a static drawing of 26×26.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root


    implicitWidth: 26
    implicitHeight: 26

    SketchBorderImage {
        id: borderImage
        objectName: "borderImage"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__028CB048-FAE2-A87A-08FB-0F338C689E44.png"
        leftInset: -2
        topInset: -2
        rightInset: -2
        bottomInset: -4
    }
}
