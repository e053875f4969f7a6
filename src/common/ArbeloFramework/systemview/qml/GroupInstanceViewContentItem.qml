import QtQuick
import Arbelo.SystemView

// The content of a group instance (or of a view's root): its links behind, its children, its
// links in front. Only the children and links inside the visible part of the content get items:
// the filters follow the visible area in steps, so small pans create and destroy nothing.
BaseInstanceViewContentRootItem {
    id: root
    // The instance frames' far-out blocks are painted in this palette, below this zoom.
    readonly property QtObject themePalette: SystemViewTheme.palette
    readonly property real headerMinimumZoom: SystemViewTheme.headerMinimumZoom
    // The group shown when it is not handed over by a content loader (the view's root).
    property var group: null
    readonly property var shownGroup: root.group ? root.group : root.instance
    // The content of the view's root: its visible area is the workspace's.
    property bool isRoot: false
    property rect rootVisibleArea: Qt.rect(0, 0, 0, 0)
    // The workspace's zoom, for the content of the view's root (a group's content has it from its
    // loader, zoom).
    property real rootZoom: 1
    // The product of the content scales from the view's root down to this content (its children's
    // contentScaleAbove): the frame of the group (above its view item, which holds this content)
    // gives what lies above the group.
    readonly property real contentScaleToRoot: {
        if (root.isRoot || !root.shownGroup)
            return 1
        var above = 1
        for (var item = root.parent; item; item = item.parent) {
            if (item.contentScaleAbove !== undefined) {
                above = item.contentScaleAbove
                break
            }
        }
        return above * root.shownGroup.contentScale
    }

    // The scale of the content on screen rounded up to a power of the square root of 2: the
    // links' curves are drawn at it (far out, at least a pixel wide), so that a zoom draws them
    // again only when it crosses a step.
    readonly property real linkTriangulationScale: {
        var s = (root.isRoot ? root.rootZoom : root.zoom) * root.contentScaleToRoot
        return s > 0 && isFinite(s) ? Math.pow(2, Math.ceil(2 * Math.log2(s) - 1e-9) / 2) : 1
    }

    // The stacking of the children: the highest z given out or seen so far. The next one steps
    // above it by the manager's deltaZ (0 while the group holds at most one instance); a child
    // without z gets the next one when its item appears, a press raises a child to the next one
    // when a sibling covers it, and a drag or a resize when it is not the topmost.
    property real highestZ: 0
    function nextZ() {
        var count = root.shownGroup ? root.shownGroup.instances.count : 0
        root.highestZ = count > 1 ? root.highestZ + SystemViewManager.deltaZ : 0
        return root.highestZ
    }
    function noteZ(z) {
        if (!isNaN(z) && z > root.highestZ)
            root.highestZ = z
    }
    // Whether the instance lies above all its siblings (a z shared with one of them is not above).
    function isTopmost(instance) {
        var list = root.shownGroup ? root.shownGroup.instances : null
        if (!list)
            return true
        for (var i = 0; i < list.count; ++i) {
            var other = list.get(i)
            if (other && other !== instance && !isNaN(other.z) && (isNaN(instance.z) || other.z >= instance.z))
                return false
        }
        return true
    }

    // Its rows get the instance frames, which the content makes itself (each with its
    // ResizableInstanceContainerItem), given the filter's raw visible area and contentScaleToRoot.
    SortFilterInstancesInsideViewport {
        id: instancesFilter
        objectName: "frameInstances"
        sourceModel: root.shownGroup ? root.shownGroup.instances : null
        parentVisibleArea: root.isRoot ? root.rootVisibleArea : root.parentVisibleArea
        localInstance: root.isRoot ? null : root.shownGroup
    }
    SortFilterLinksInsideViewport {
        id: backLinksFilter
        sourceModel: SystemViewManager.showLinks && root.shownGroup ? root.shownGroup.backLinks : null
        localVisibleArea: instancesFilter.localRoundedVisibleArea
        localInstance: root.isRoot ? null : root.shownGroup
    }
    SortFilterLinksInsideViewport {
        id: frontLinksFilter
        sourceModel: SystemViewManager.showLinks && root.shownGroup ? root.shownGroup.frontLinks : null
        localVisibleArea: instancesFilter.localRoundedVisibleArea
        localInstance: root.isRoot ? null : root.shownGroup
    }

    // The links behind the children, and (below) those in front.
    Item {
        id: backLinks
        z: -1
        Repeater {
            model: backLinksFilter
            delegate: LinkItem {
                required property var model
                link: model.QtObject
                coordinateSystemInstance: root.shownGroup
                coordinateSystemItem: root
                scaleOnScreen: root.linkTriangulationScale
            }
        }
    }

    Item {
        id: frontLinks
        z: 1000000
        Repeater {
            model: frontLinksFilter
            delegate: FrontLinkItem {
                required property var model
                link: model.QtObject
                coordinateSystemInstance: root.shownGroup
                coordinateSystemItem: root
                scaleOnScreen: root.linkTriangulationScale
            }
        }
    }
}
