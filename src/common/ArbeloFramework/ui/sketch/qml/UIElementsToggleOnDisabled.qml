// Design symbol UIElementsToggleOnDisabled: a static drawing of 28×16.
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
        x: 2
        y: 1
        width: 26
        height: 14
        opacity: 0.4
        SketchSimpleImage {
            id: track
            objectName: "track"
            x: 0
            y: 2
            width: 24
            height: 10
            source: "qrc:/resources/Arbelo/UI/Sketch/images/track__4A071434-ECDD-A543-C21A-1671F4B2C6BD.png"
        }
        SketchSimpleImage {
            id: knob
            objectName: "knob"
            anchors.right: parent.right
            anchors.rightMargin: 0
            y: 0
            width: 14
            height: 14
            source: "qrc:/resources/Arbelo/UI/Sketch/images/knob__5C1E8AA2-B96F-4526-8158-FEC8DDAADA0C.png"
            leftInset: -1
            topInset: -1
            rightInset: -3
            bottomInset: -3
        }
    }
}
