// Design symbol UIElementsBackgroundRectangularColorButton: a static drawing of 24×24.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultBackground: defaultBackground

    implicitWidth: 24
    implicitHeight: 24

    SketchBorderImage {
        id: defaultBackground
        objectName: "defaultBackground"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__C5C8074B-54A0-DF77-4154-C81EC25E07F7.png"
        leftInset: -2
        topInset: -2
        rightInset: -2
        bottomInset: -2
    }
}
