// Design symbol UIElementsBackgroundDefaultBackgroundI2: a static drawing of 185×24.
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
    implicitHeight: 24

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
        x: 2
        y: 4
        width: 16
        height: 16
        textBehaviour: SketchTextBehaviour.FixedSize
        color: ArbeloUISketchTheme.ombGreyGrey4
        font.family: "vorezidur-ariza"
        font.pixelSize: 16
        font.weight: Font.Normal
        font.italic: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "\uE800"
    }
}
