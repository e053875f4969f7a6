// Design symbol UIElementsBackgroundPopupBackgroundDark: a static drawing of 24×24.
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
        source: "qrc:/resources/Arbelo/UI/Sketch/images/focusedBackground__EC4A7727-0A72-C15C-AB80-985FC1E2E4FD.png"
        leftInset: -4
        topInset: -4
        rightInset: -4
        bottomInset: -4
    }
}
