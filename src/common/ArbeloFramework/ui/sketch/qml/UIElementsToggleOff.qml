// Design symbol UIElementsToggleOff: a static drawing of 28×16.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias group: group
    property alias track: track
    property alias knob: knob

    implicitWidth: 28
    implicitHeight: 16

    Item {
        id: group
        objectName: "group"
        x: 0
        y: 1
        width: 26
        height: 14
        SketchFlipTransform.horizontally: true
        SketchSimpleImage {
            id: track
            objectName: "track"
            x: 0
            y: 2
            width: 24
            height: 10
            source: "qrc:/resources/Arbelo/UI/Sketch/images/track__E3B68875-55C7-409C-D0BC-B1BA7F775281.png"
        }
        SketchSimpleImage {
            id: knob
            objectName: "knob"
            anchors.right: parent.right
            anchors.rightMargin: 0
            y: 0
            width: 14
            height: 14
            source: "qrc:/resources/Arbelo/UI/Sketch/images/knob__19D4CC2D-FFB3-4350-BD1D-063D9B45F641.png"
            leftInset: -1
            topInset: -1
            rightInset: -1
            bottomInset: -2
        }
    }
}
