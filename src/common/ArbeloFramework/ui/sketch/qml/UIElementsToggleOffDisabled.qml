// Design symbol UIElementsToggleOffDisabled: a static drawing of 28×16.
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
            source: "qrc:/resources/Arbelo/UI/Sketch/images/track__6F95799B-F19B-135F-D51B-A5B760FC123A.png"
            opacity: 0.4
        }
        SketchSimpleImage {
            id: knob
            objectName: "knob"
            anchors.right: parent.right
            anchors.rightMargin: 0
            y: 0
            width: 14
            height: 14
            source: "qrc:/resources/Arbelo/UI/Sketch/images/knob__A8702FB1-2585-D28B-6A28-1332B2EE2002.png"
            leftInset: -1
            topInset: -1
            rightInset: -1
            bottomInset: -2
        }
    }
}
