// Design symbol UIElementsBackgroundSliderDisabledBackground: a static drawing of 130×2.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias disabledBackground: disabledBackground

    implicitWidth: 130
    implicitHeight: 2

    SketchBorderImage {
        id: disabledBackground
        objectName: "disabledBackground"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/disabledBackground__729E7B51-A52C-ECEB-7391-614CDB2298DB.png"
    }
}
