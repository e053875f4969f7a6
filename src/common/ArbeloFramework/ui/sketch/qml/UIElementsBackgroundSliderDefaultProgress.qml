// Design symbol UIElementsBackgroundSliderDefaultProgress: a static drawing of 130×2.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultProgress: defaultProgress

    implicitWidth: 130
    implicitHeight: 2

    SketchBorderImage {
        id: defaultProgress
        objectName: "defaultProgress"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultProgress__0F4CF388-A21D-D636-41EF-4D3156F0BE90.png"
    }
}
