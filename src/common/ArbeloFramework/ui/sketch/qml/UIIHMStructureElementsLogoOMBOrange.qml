// Design symbol UIIHMStructureElementsLogoOMBOrange: a static drawing of 24×24.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias logo: logo

    implicitWidth: 24
    implicitHeight: 24

    SketchText {
        id: logo
        objectName: "logo"
        anchors.fill: parent
        textBehaviour: SketchTextBehaviour.FixedSize
        color: ArbeloUISketchTheme.ombColorOrangeOmb
        font.family: "vorezidur-ariza"
        font.pixelSize: 24
        font.weight: Font.Normal
        font.italic: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "\uE824"
    }
}
