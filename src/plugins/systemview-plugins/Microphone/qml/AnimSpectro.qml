import QtQuick

// Five bars cycling through fixed heights while visible (it does not measure the sound).
Item {
    id: root
    width: 26; height: 12
    property int pattern: 0
    readonly property var patterns: [[6, 12, 12, 6, 4], [12, 12, 6, 4, 6], [12, 6, 4, 6, 12], [6, 12, 12, 4, 6],
                                     [12, 6, 4, 12, 6], [6, 12, 4, 6, 12], [4, 6, 12, 6, 12], [4, 12, 6, 12, 6]]
    onVisibleChanged: pattern = 0
    Timer { interval: 300; repeat: true; running: root.visible; onTriggered: root.pattern = (root.pattern + 1) % 8 }
    Repeater {
        model: 5
        Rectangle {
            x: index * 6; width: 2; radius: 1; color: "white"
            height: root.visible ? root.patterns[root.pattern][index] : 0
            anchors.verticalCenter: parent.verticalCenter
            Behavior on height { NumberAnimation { duration: 300 } }
        }
    }
}
