import QtQuick
import Arbelo.SystemView

// The name label of a class instance's IO, beside its connection point (the label's parent), where
// the exports paint it: a box 22 high centred on the point, as wide as half the instance less 16
// when the other side has an IO on the same row (the whole instance less 16 otherwise), an input's
// name starting 14 right of the point, an output's ending 14 left of it. While the agent runs, an
// IO its running agents lack is named in the missing colour.
IOLabel {
    id: root
    property bool active: true
    // The row of the IO on its side, and how many IOs the other side shows.
    property int rowOnSide: 0
    property int otherSideCount: 0
    readonly property Item point: parent
    readonly property var instance: root.point ? root.point.instance : null
    readonly property real rowWidth: root.instance ? (root.rowOnSide < root.otherSideCount ? root.instance.width / 2
                                                                                           : root.instance.width) : 0

    objectName: "ioLabel_" + (root.io ? root.io.name : "") + (root.isInput ? "_in" : "_out")
    io: root.point ? root.point.io : null
    missing: root.instance !== null && root.instance.agentIsRunning === true && root.io !== null
             && root.io.isInRunningInstance === false
    visible: root.active
    width: Math.max(0, root.rowWidth - 16)
    height: 22
    x: root.point ? (root.isInput ? root.point.width / 2 + 14 : root.point.width / 2 - root.rowWidth + 2) : 0
    y: root.point ? root.point.height / 2 - 11 : 0
}
