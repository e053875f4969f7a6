// Design symbol UIElementsBackgroundOpenedBackground: a static drawing of 24×24.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias openedBackground: openedBackground

    implicitWidth: 24
    implicitHeight: 24

    SketchBorderImage {
        id: openedBackground
        objectName: "openedBackground"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__DBA77FE2-ADFF-51AA-89C7-3AC017F6F7EB.png"
        leftInset: -4
        topInset: -4
        rightInset: -4
        bottomInset: -4
    }
}
