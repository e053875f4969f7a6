// Design symbol UIElementsBackgroundTogglePopupCheckedDefaultBackground: a static drawing of 40×20.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias checkedDefaultBackground: checkedDefaultBackground
    property alias defaultndicator: defaultndicator

    implicitWidth: 40
    implicitHeight: 20

    SketchRectangle {
        id: checkedDefaultBackground
        objectName: "checkedDefaultBackground"
        anchors.fill: parent
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
        radius: 3
    }
    SketchText {
        id: defaultndicator
        objectName: "defaultndicator"
        anchors.right: parent.right
        anchors.rightMargin: 2
        y: 2
        width: 16
        height: 16
        textBehaviour: SketchTextBehaviour.FixedSize
        color: ArbeloUISketchTheme.ombGreyGrey6
        font.family: "vorezidur-ariza"
        font.pixelSize: 12
        font.weight: Font.Normal
        font.italic: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "\uE800"
    }
}
