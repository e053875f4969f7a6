// Design symbol PopupToolboxColor: a static drawing of 26×26.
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
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__C924BC42-9217-7D96-019B-80AB30811663.png"
        leftInset: -2
        topInset: -2
        rightInset: -2
        bottomInset: -4
    }
}
