// Design symbol UIElementsBackgroundSliderDisabledProgress: a static drawing of 130×2.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias disabledProgress: disabledProgress

    implicitWidth: 130
    implicitHeight: 2

    SketchBorderImage {
        id: disabledProgress
        objectName: "disabledProgress"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/disabledProgress__7955368D-4D59-0658-BA32-A631A888B11D.png"
    }
}
