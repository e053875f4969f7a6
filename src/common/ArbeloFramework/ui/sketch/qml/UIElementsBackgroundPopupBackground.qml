// Design symbol UIElementsBackgroundPopupBackground: a static drawing of 24×24.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias focusedBackground: focusedBackground

    implicitWidth: 24
    implicitHeight: 24

    SketchBorderImage {
        id: focusedBackground
        objectName: "focusedBackground"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/focusedBackground__4FE191B2-195C-46C0-D1DA-19CC3CC51A53.png"
        leftInset: -4
        topInset: -4
        rightInset: -4
        bottomInset: -4
    }
}
