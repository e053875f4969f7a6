// Design symbol UIElementsBackgroundMiniDefaultBackground: a static drawing of 185×18.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultBackground: defaultBackground
    property alias icon: icon

    implicitWidth: 185
    implicitHeight: 18

    SketchRectangle {
        id: defaultBackground
        objectName: "defaultBackground"
        anchors.fill: parent
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
        radius: 3
    }
    SketchText {
        id: icon
        objectName: "icon"
        x: 3
        y: 3
        width: 12
        height: 12
        textBehaviour: SketchTextBehaviour.FixedSize
        color: ArbeloUISketchTheme.ombGreyGrey4
        font.family: "vorezidur-ariza"
        font.pixelSize: 12
        font.weight: Font.Normal
        font.italic: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "\uE800"
    }
}
