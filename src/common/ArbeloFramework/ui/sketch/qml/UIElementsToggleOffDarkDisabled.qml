// Design symbol UIElementsToggleOffDarkDisabled: a static drawing of 28×16.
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
        opacity: 0.4
        SketchSimpleImage {
            id: track
            objectName: "track"
            x: 0
            y: 2
            width: 24
            height: 10
            source: "qrc:/resources/Arbelo/UI/Sketch/images/track__D98A20A8-7F4B-E92D-9E88-C8A51FA6B4C5.png"
        }
        SketchSimpleImage {
            id: knob
            objectName: "knob"
            anchors.right: parent.right
            anchors.rightMargin: 0
            y: 0
            width: 14
            height: 14
            source: "qrc:/resources/Arbelo/UI/Sketch/images/knob__7E218499-09ED-7CFB-6F47-770B7C90B00F.png"
            leftInset: -1
            topInset: -1
            rightInset: -2
            bottomInset: -3
        }
    }
}
