// Design symbol UIElementsBackgroundMenuBackground: a static drawing of 68×28.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias focusFeedback: focusFeedback

    implicitWidth: 68
    implicitHeight: 28

    SketchBorderImage {
        id: focusFeedback
        objectName: "focusFeedback"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/focusFeedback__EB6C2956-6B83-D503-6800-1044502A0422.png"
        leftInset: -2
        topInset: -2
        rightInset: -2
        bottomInset: -2
    }
}
