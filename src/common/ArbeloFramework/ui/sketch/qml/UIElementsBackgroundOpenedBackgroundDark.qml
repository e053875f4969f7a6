// Design symbol UIElementsBackgroundOpenedBackgroundDark: a static drawing of 24×24.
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
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__7C31D5BC-9704-AEA3-0140-E8CE529A6647.png"
        leftInset: -4
        topInset: -4
        rightInset: -4
        bottomInset: -4
    }
}
