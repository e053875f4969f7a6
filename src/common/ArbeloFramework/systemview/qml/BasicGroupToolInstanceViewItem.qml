import QtQuick
import Arbelo.SystemView

// The base look of a group tool instance: a frame around its content (the group's children, which
// it holds itself over what the look draws), bordered as a tool is.
BaseGroupToolInstanceViewRootItem {
    id: root
    property alias fillColor: body.color

    Rectangle {
        id: body
        anchors.fill: parent
        radius: 5
        color: SystemViewTheme.palette.toolGhostFillColor
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? SystemViewTheme.palette.toolSelectedBorderColor
                    : root.hovered ? SystemViewTheme.palette.toolHoveredBorderColor
                    : SystemViewTheme.palette.toolDefaultBorderColor
    }
    // The group's children (GroupInstanceViewContentItem), at the origin and scale of its content,
    // with the look's zoom and visible area. A nested group's content exists only once the view is
    // zoomed in far enough (0.49 times its contentScaleRelativeCoefficient), and goes when it is
    // zoomed out again.
    InstanceViewContentLoader {
        id: groupContent
        readonly property var group: root.instance
        readonly property bool hasContent: !!group && group.isGroup && group.instances.count > 0
        // (where the group's content starts: its margins)
        readonly property point origin: group ? Qt.point(group.contentLeftMargin, group.contentTopMargin) : Qt.point(0, 0)
        objectName: "groupContent"
        instance: hasContent ? group : null
        visible: hasContent
        zoom: root.zoom
        minimumZoom: !group || group.isAtFirstLevel ? 0 : 0.49 * group.contentScaleRelativeCoefficient
        parentVisibleArea: root.parentVisibleArea
        x: origin.x
        y: origin.y
        scale: group ? group.contentScale : 1
        transformOrigin: Item.TopLeft
        z: 1
        source: "qrc:/qml/Arbelo/SystemView/GroupInstanceViewContentItem.qml"
    }
}
