import QtQuick
import ZkQuick

// The whole name of a cut IO label under the pointer, in a tooltip: one for all the labels of an IO
// column (the labels of the connection points that are children of the item it is in), rather than
// one in each label (a view shows many labels, few of them cut).
HoverHandler {
    id: root
    // The label under the pointer whose name is cut, null when none is.
    property Item label: null

    // (From one label to another, the tooltip goes and comes back, as it does for each label.)
    onPointChanged: {
        var label = root.hovered ? root.labelAt(root.point.position) : null
        if (label === root.label)
            return
        root.label = null
        root.label = label
    }
    onHoveredChanged: {
        if (!root.hovered)
            root.label = null
    }
    function labelAt(position) {
        var column = root.parent
        for (var i = 0; i < column.children.length; ++i) {
            var point = column.children[i]
            for (var j = 0; j < point.children.length; ++j) {
                var label = point.children[j]
                if (label.truncated === true && label.visible && label.objectName.indexOf("ioLabel_") === 0
                        && label.contains(label.mapFromItem(column, position.x, position.y)))
                    return label
            }
        }
        return null
    }

    // Laid over the label, it shows the label's name while the label is cut.
    property Item tip: Item {
        parent: root.label
        anchors.fill: parent
        ZkSharedTooltip.text: root.label ? root.label.name : ""
        ZkSharedTooltip.visible: root.enabled && root.label !== null && root.label.visible && root.label.truncated
    }
}
