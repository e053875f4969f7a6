// Design symbol UIElementsBackgroundOpenedBackgroundShadow: a static drawing of 24×24.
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
        source: "qrc:/resources/Arbelo/UI/Sketch/images/focusedBackground__F627339A-5408-57A7-0F8B-00BE23FEF906.png"
        leftInset: -3
        topInset: -3
        rightInset: -3
        bottomInset: -3
    }
}
