import QtQuick
import QtQuick.Controls

// The replay position of a loaded record: it follows the replay, and where it is released is the
// time the replay is asked to move to. The played part of the groove is orange, ending in its fin.
Slider {
    id: root
    property var record: null
    signal moveRequested(real seconds)

    from: 0
    to: record ? Math.max(record.durationInSeconds, 0) : 0
    Binding on value {
        when: !root.pressed
        value: root.record ? root.record.replayProgressInSecond : 0
        restoreMode: Binding.RestoreNone
    }
    onPressedChanged: if (!pressed && record) moveRequested(value)

    background: Item {
        x: root.leftPadding
        y: root.topPadding + root.availableHeight / 2 - height / 2
        implicitWidth: 200
        implicitHeight: 4
        width: root.availableWidth
        height: implicitHeight
        Rectangle { anchors.fill: parent; radius: 2; color: "#4a4c54" }
        Rectangle {
            objectName: "playedPart"
            width: Math.max(0, root.visualPosition * parent.width - fin.width)
            height: parent.height
            color: "#f39200"
        }
        Image {
            id: fin
            x: Math.max(0, root.visualPosition * parent.width - width)
            width: 6; height: parent.height
            source: "qrc:/resources/RecordAndReplay/orange-fin.svg"
            visible: root.visualPosition > 0
        }
    }
    handle: Image {
        objectName: "sliderButton"
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + root.availableHeight / 2 - height / 2
        width: 16; height: 16
        sourceSize: Qt.size(32, 32)
        source: "qrc:/resources/RecordAndReplay/sliderButton.svg"
    }
}
