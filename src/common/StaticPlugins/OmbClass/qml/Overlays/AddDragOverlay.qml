import QtQuick
import ZkQuick 1.0
import Arbelo.UI.Sketch 1.0

// Two "+" left of a block, at its top and bottom: add an element before it or after it. They show
// while the block is hovered, while one of them is, and for a moment after, so that the pointer can
// reach them. Inside the block's height by default; `onEdges` centres them on its top and bottom
// edges (rows of a list, where the "+" after one row is the "+" before the next).
// Of all the pairs of a page, one shows at a time: the one last wanted (the row the pointer came
// to, an argument rather than its service). The toolkit's overlay registry decides: each pair asks
// for its own overlay item in one group while it is wanted, and the registry keeps only the last
// request paired.
Item {
    id: root

    property bool blockHovered: false
    property string prefix: ""
    property int buttonSize: 18
    property bool onEdges: false
    readonly property bool _buttonHovered: buttons.count === 2 && (buttons.itemAt(0).hovered || buttons.itemAt(1).hovered)
    readonly property bool wanted: blockHovered || grace.running || _buttonHovered
    readonly property bool shown: wanted && turn.target !== null
    signal addItem(bool after)

    // (Each pair's own tag: the registry pairs a request with the item of its tag.)
    readonly property string _tag: String(root)
    ZkOverlayItem.group: "ombclass_add_buttons"
    ZkOverlayItem.tag: _tag
    ZkOverlayItem.visible: wanted
    ZkOverlayItem {
        id: turn
        group: "ombclass_add_buttons"
        tag: root._tag
    }

    width: buttonSize + 6
    opacity: shown ? 1 : 0
    // A hover that did not last (blocks created or moved under a resting pointer as the page is
    // built) leaves nothing shown after it.
    property double hoveredSince: 0
    onBlockHoveredChanged: {
        if (blockHovered)
            hoveredSince = Date.now();
        else if (Date.now() - hoveredSince > 50)
            grace.restart();
    }
    Timer {
        id: grace
        interval: 1500
    }

    Repeater {
        id: buttons
        model: [false, true]
        delegate: Rectangle {
            readonly property bool after: modelData
            readonly property alias hovered: buttonHover.hovered
            objectName: root.prefix + (after ? "AddAfter" : "AddBefore")
            x: root.width - width - 2
            // Inside the block's own height: the next section's header lies over what is below.
            y: root.onEdges ? (after ? root.height : 0) - height / 2 : (after ? root.height - height : 0)
            width: root.buttonSize
            height: root.buttonSize
            radius: root.buttonSize / 2
            color: tap.pressed ? ArbeloUISketchTheme.ombColorOrangeOmb : ArbeloUISketchTheme.grey4
            Text {
                anchors.centerIn: parent
                text: "+"
                font.pixelSize: root.buttonSize - 4
                font.bold: true
                color: ArbeloUISketchTheme.ombColorWhite
            }
            TapHandler {
                id: tap
                enabled: root.shown
                onTapped: {
                    grace.stop();
                    root.addItem(parent.after);
                }
            }
            HoverHandler {
                id: buttonHover
            }
        }
    }
}
