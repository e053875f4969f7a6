import QtQuick
import Arbelo.SystemView

// A snippet on the diagram: the snippet's name with the state of its run (grey: not running, green:
// evaluated, red: its code failed), one row per IO (inputs on the left edge, outputs on the right,
// painted by the controller), and below them the log of its runner, the newest line last.
BaseToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property var runner: controller ? controller.runner : null
    readonly property int ioRows: controller ? controller.ioRows : 0
    allowsHorizontalResizing: true
    allowsVerticalResizing: true
    implicitWidth: 300
    implicitHeight: 180

    // The log's box and its lines' colours: a dark console on the dark theme, a light one on the
    // light theme, each line readable on it.
    readonly property bool dark: SystemViewTheme.isDark
    function typeColour(type) {
        switch (type) {
        case 1: return dark ? "#9f9f9f" : "#4e5156"   // debug
        case 2: return dark ? "#82AAFF" : "#173098"   // info
        case 3: return dark ? "#FFCB6B" : "#7a5200"   // warning
        case 4: case 5: case 6: return dark ? "#F07178" : "#b8001f"   // error, assertion, code
        default: return dark ? "#e4e4e4" : "#1c1d26"
        }
    }

    // The painted look (the controller paints the IO rows), made by the root item over this area.
    Item {
        objectName: "instanceLookArea"
        anchors.fill: parent
        readonly property var themePalette: SystemViewTheme.palette
    }
    ToolIOListView {
        objectName: "toolIOs"
        z: 10
        anchors.fill: parent
        instance: root.instance
        showLabels: false
    }
    Rectangle {
        objectName: "runState"
        readonly property string shownState: !root.controller || !root.controller.running ? "stopped"
                                        : root.controller.succeeded ? "running" : "failed"
        anchors { right: parent.right; rightMargin: 12 }
        y: 10
        width: 10; height: 10; radius: 5
        color: shownState === "stopped" ? "#787D86" : shownState === "running" ? "#7BC47F" : "#F07178"
    }
    Rectangle {
        objectName: "snippetLog"
        x: 14
        y: 30 + 22 * root.ioRows + 6
        width: Math.max(0, root.width - 28)
        height: Math.max(0, root.height - y - 8)
        visible: height > 12
        radius: 4
        color: root.dark ? "#24262B" : "#ffffff"
        border.width: root.dark ? 0 : 1
        border.color: SystemViewTheme.grey3
        clip: true
        ListView {
            id: lines
            objectName: "snippetLogList"
            anchors { fill: parent; margins: 4 }
            // The item moves with the pointer: the list follows its newest line only, once for
            // all the lines that came since the last time (a burst of values adds many), and the
            // rows scrolled out are reused for the new lines.
            interactive: false
            reuseItems: true
            model: root.runner ? root.runner.logs : null
            onCountChanged: Qt.callLater(lines.positionViewAtEnd)
            onHeightChanged: Qt.callLater(lines.positionViewAtEnd)
            delegate: Text {
                required property var model
                readonly property var entry: model.QtObject
                width: ListView.view.width
                text: entry ? entry.content : ""
                color: root.typeColour(entry ? entry.typeAsInt : 0)
                font.family: "monospace"
                font.pixelSize: 11
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
        }
    }
}
