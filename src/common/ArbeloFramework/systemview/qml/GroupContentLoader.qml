import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Private

// The inside of a group instance (its children and links, GroupInstanceViewContentItem), held by
// the view item that shows the group, at the origin and scale of the group's content, with the
// item's zoom and visible area. Made only for a group holding instances and while the item is
// shown; a nested group's content exists only once the view is zoomed in far enough (0.49 times
// the group's contentScaleRelativeCoefficient) and is destroyed when it is zoomed out again.
InstanceViewContentLoader {
    id: loader
    // The view item holding the content, and the group it shows (its instance).
    required property Item view
    property var group: view.instance
    // Whether the item shows the group's children.
    property bool shown: true
    readonly property bool hasContent: shown && !!group && group.isGroup && group.instances.count > 0

    objectName: "groupContent"
    instance: hasContent ? group : null
    visible: hasContent
    zoom: view.zoom
    minimumZoom: !group || group.isAtFirstLevel ? 0 : 0.49 * group.contentScaleRelativeCoefficient
    parentVisibleArea: view.parentVisibleArea
    readonly property point origin: {
        if (!loader.group)
            return Qt.point(0, 0)
        loader.group.width
        loader.group.height
        loader.group.contentScale
        return SystemViewSceneState.contentOrigin(loader.group)
    }
    x: origin.x
    y: origin.y
    scale: group ? group.contentScale : 1
    transformOrigin: Item.TopLeft
    // By URL: the content item holds instance items in its turn.
    source: "qrc:/qml/Arbelo/SystemView/GroupInstanceViewContentItem.qml"
}
