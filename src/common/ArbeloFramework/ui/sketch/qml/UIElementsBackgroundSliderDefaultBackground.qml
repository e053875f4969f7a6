// Design symbol UIElementsBackgroundSliderDefaultBackground: a static drawing of 130×2.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultBackground: defaultBackground

    implicitWidth: 130
    implicitHeight: 2

    SketchBorderImage {
        id: defaultBackground
        objectName: "defaultBackground"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__8952C5CF-9476-D3A9-598E-ED0109E8F3B3.png"
    }
}
