// Design symbol UIElementsIconValid: a static drawing of 20×20.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultText: defaultText

    implicitWidth: 20
    implicitHeight: 20

    SketchOval {
        id: oval
        objectName: "oval"
        anchors.fill: parent
        fillColor: ArbeloUISketchTheme.ombColorValidOmb
        borderWidth: 0
    }
    SketchText {
        id: defaultText
        objectName: "defaultText"
        x: 3
        y: 3
        width: 14
        height: 14
        textBehaviour: SketchTextBehaviour.FixedSize
        color: ArbeloUISketchTheme.ombColorWhite
        font.family: "vorezidur-ariza"
        font.pixelSize: 14
        font.weight: Font.Normal
        font.italic: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "\uE820"
    }
}
