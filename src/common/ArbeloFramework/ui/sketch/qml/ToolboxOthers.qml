// Design symbol ToolboxOthers: a static drawing of 28×28.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias icon: icon

    implicitWidth: 28
    implicitHeight: 28

    SketchBorderImage {
        id: borderImage
        objectName: "borderImage"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__AA2A62AC-FAFA-0FFF-9B23-BEABF344AE46.png"
        leftInset: -2
        topInset: -2
        rightInset: -2
        bottomInset: -2
    }
    SketchText {
        id: icon
        objectName: "icon"
        x: 6
        y: 6
        width: 16
        height: 16
        textBehaviour: SketchTextBehaviour.FixedSize
        color: ArbeloUISketchTheme.ombGreyGrey6
        font.family: "vorezidur-ariza"
        font.pixelSize: 16
        font.weight: Font.Normal
        font.italic: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "\uE813"
    }
}
