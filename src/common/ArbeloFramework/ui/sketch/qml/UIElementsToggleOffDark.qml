// Design symbol UIElementsToggleOffDark: a static drawing of 28×16.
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
            source: "qrc:/resources/Arbelo/UI/Sketch/images/track__C04D5AA5-F1FC-0BB3-E232-B8EA4965826C.png"
        }
        SketchSimpleImage {
            id: knob
            objectName: "knob"
            anchors.right: parent.right
            anchors.rightMargin: 0
            y: 0
            width: 14
            height: 14
            source: "qrc:/resources/Arbelo/UI/Sketch/images/knob__3B627B00-2D9D-EC2B-A998-FAB338BADBD2.png"
            leftInset: -1
            topInset: -1
            rightInset: -2
            bottomInset: -3
        }
    }
}
