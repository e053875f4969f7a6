// Design symbol UIElementsBackgroundFocusedBackground: a static drawing of 24×24.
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
        source: "qrc:/resources/Arbelo/UI/Sketch/images/focusedBackground__B129862B-BBE2-47EC-7B2A-8CF0F5C20A26.png"
        leftInset: -3
        topInset: -3
        rightInset: -3
        bottomInset: -3
    }
}
