// Design symbol UIElementsIconMenu: a static drawing of 16×16.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias icon: icon

    implicitWidth: 16
    implicitHeight: 16

    SketchText {
        id: icon
        objectName: "icon"
        anchors.fill: parent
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
