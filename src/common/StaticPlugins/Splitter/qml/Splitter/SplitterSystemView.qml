import QtQuick
import Arbelo.SystemView
import RuvideviArbelo 1.0
import Splitter 1.0

// A splitter in a system view: a disc with the splitter glyph, its input on the left edge and its
// output on the right edge, each a connection point of its own whose links are dragged with the
// keys "IO" and "SPLITTER" (a link from a splitter let go on the empty view makes no tool there).
// A link drawn from another instance's IO and let go anywhere over the disc ends on the splitter's
// IO that takes it (magnetism): the disc accepts it only when that link can be made, and rings the
// IO it would take meanwhile.
BasicToolInstanceViewItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property real contentScale: instance ? instance.contentScale : 1
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    allowsCornerResizing: true
    cornerRadius: width / 2
    implicitWidth: 60
    implicitHeight: 60
    // The item holds its connection points itself: its frame makes none for it.
    readonly property bool hostsIOs: true

    function ioColor(io) {
        var theme = SystemViewTheme.palette
        var type = io ? io.resolvedValueType : IOValueType.UNKNOWN
        if (type === IOValueType.INTEGER || type === IOValueType.DOUBLE || type === IOValueType.BOOL)
            return theme.ioNumeric
        if (type === IOValueType.STRING)
            return theme.ioString
        if (type === IOValueType.IMPULSION)
            return theme.ioImpulsion
        if (type === IOValueType.DATA)
            return theme.ioData
        return theme.ioUnknown
    }

    Text {
        objectName: "splitterGlyph"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -2 * root.contentScale
        text: "\ue80e"
        font.family: "ombtools-icons"
        font.pixelSize: 24 * root.contentScale
        color: SystemViewTheme.palette.textColor
    }
    Repeater {
        model: root.controller ? [root.controller.input, root.controller.output] : []
        Rectangle {
            required property var modelData
            required property int index
            objectName: index === 0 ? "inputPoint" : "outputPoint"
            width: 10; height: 10; radius: 5
            x: (index === 0 ? 0 : root.width) - width / 2
            y: (root.height - height) / 2
            color: root.ioColor(modelData)
        }
    }

    // The magnet: a drop target for links drawn from another instance's IO. The link's end asks
    // it for the instance and the IO it ends on when it is let go here.
    DropArea {
        id: magnet
        objectName: "splitterMagnet"
        readonly property var instance: root.instance
        // The IO a link from the dragged connection point takes, when it can be made, its connection
        // point (the link being drawn snaps there) and whether the magnet holds a link it takes.
        property var io: null
        readonly property Item destination: root.controller && io !== null
                                            ? points.itemAt(io === root.controller.input ? 0 : 1) : null
        readonly property alias containsValidDrag: magnet.containsDrag
        anchors.fill: parent
        keys: ["IO"]
        onEntered: function (drag) {
            var source = drag.source && drag.source.owner ? drag.source.owner : null
            var candidate = null
            if (source && root.controller && source.instance !== root.instance) {
                candidate = SystemViewManager.getCandidateIOForLink(root.instance, root.controller.input,
                                                                    root.controller.output, source.instance, source.io)
                if (candidate && !SystemViewManager.canCreateLink(source.instance, source.io, root.instance, candidate))
                    candidate = null
            }
            // Kept after the drag leaves: the link's end reads it once its drag is over.
            io = candidate
            drag.accepted = candidate !== null
        }
    }
    Rectangle {
        objectName: "magnetFeedback"
        visible: magnet.containsDrag && magnet.io !== null
        readonly property bool atInput: root.controller !== null && magnet.io === root.controller.input
        width: 18; height: 18; radius: 9
        x: (atInput ? 0 : root.width) - width / 2
        y: (root.height - height) / 2
        color: "transparent"
        border.width: 2
        border.color: SystemViewTheme.palette.ioAcceptDropFeedbackColor
    }

    // The connection points, above the magnet: a link is drawn out of them, or dropped on them
    // (over the splitter's own smaller dots).
    Repeater {
        id: points
        model: root.controller ? [root.controller.input, root.controller.output] : []
        IOConnectionPoint {
            required property var modelData
            instance: root.instance
            io: modelData
            dragKeys: ["IO", "SPLITTER"]
            pointVisible: false
        }
    }
}
