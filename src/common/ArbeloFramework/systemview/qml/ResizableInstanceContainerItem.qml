import QtQuick
import ZkQuick
import Arbelo.SystemView
import Arbelo.SystemView.Overlays

// One instance of a group's content in its resizable container: its item, its connection points
// and, for a group with children, its content. A press selects it (Control: switches it in the
// selection); a drag moves it with the other selected instances of its group, as one undo step;
// the handles resize it in the directions its item allows.
ResizableContainerItem {
    id: root
    // The visible part of the group content this item lies in (in that content's coordinates).
    property rect parentVisibleArea: Qt.rect(0, 0, 0, 0)
    // The product of the content scales of the groups this item lies in (1 at the first level).
    property real contentScaleAbove: 1
    screenScale: SystemViewManager.workspaceZoom * contentScaleAbove

    objectName: "instance_" + (instance ? instance.name : "")
    x: instance ? instance.x : 0
    y: instance ? instance.y : 0
    // (an instance without z yet lies at the bottom until its content gives it one)
    z: instance && !isNaN(instance.z) ? instance.z : 0
    width: instance ? instance.width : 0
    height: instance ? instance.height : 0

    ZkObjectAssociation.associatedObject: root.instance

    // First-level instances far from the visible scene are not drawn (nested ones follow their
    // group); far out, a class instance's look is a plain block. A tool keeps its own item at every
    // zoom (a note's text, its border of at least one pixel).
    readonly property bool farOut: SystemViewManager.workspaceZoom < SystemViewTheme.headerMinimumZoom
                                   && !root.isTool
    visible: {
        if (!instance || !instance.isAtFirstLevel)
            return true
        var area = SystemViewManager.sceneCullArea
        if (area.width <= 0 || area.height <= 0)
            return true
        return instance.x < area.x + area.width && instance.x + instance.width > area.x
               && instance.y < area.y + area.height && instance.y + instance.height > area.y
    }

    // Far out a class instance is a plain block: its item is not made (a view fitted whole shows
    // many instances, all of them far out). Zoomed in, it is made once the instance lies in the
    // visible part of the view, and kept until the view is zoomed out again. (The container makes it before the next frame, once
    // the zoom has moved the visible part: an instance that the move leaves away from it asks for
    // nothing any more and makes none.) A tool's item is made at once.
    readonly property bool drawsLook: root.isTool || (!root.farOut && root.visible && root.liesOnScreen())
    // (Nested instances follow their group.)
    function liesOnScreen() {
        if (!instance || !instance.isAtFirstLevel)
            return true
        var area = SystemViewManager.sceneViewport
        if (area.width <= 0 || area.height <= 0)
            return true
        return instance.x < area.x + area.width && instance.x + instance.width > area.x
               && instance.y < area.y + area.height && instance.y + instance.height > area.y
    }
    // (Far out, the item is not read: clearing it then would ask for this again while it changes.)
    readonly property bool lookMade: root.drawsLook || (!root.farOut && viewContainer.item !== null)

    Rectangle {
        anchors.fill: parent
        visible: root.farOut
        // (Corners rounded by less than a pixel on screen are drawn square: a fraction of the
        // vertices.)
        radius: 5 * root.screenScale >= 1 ? 5 : 0
        color: Qt.tint(SystemViewTheme.palette.windowColor, SystemViewTheme.palette.toolDefaultFillColor) // (opaque)
        border.width: 2 / Math.max(root.screenScale, 0.01)
        border.color: SystemViewTheme.palette.classBorderColor
    }

    // The instance's own item: its plug-in's (a tool's content, a class's look) or the default of
    // its kind, in a container that hands it the instance, the zoom and the pointer state. It lies
    // above the move area, so that its buttons and fields take the pointer where they are;
    // elsewhere a press reaches the move area. A file that does not load shows the painted look
    // under a note naming the file (the fallback item paints both).
    InstanceViewContainer {
        id: viewContainer
        objectName: "instanceView"
        anchors.fill: parent
        visible: !root.farOut
        instance: root.instance
        zoom: SystemViewManager.workspaceZoom
        parentVisibleArea: root.parentVisibleArea
        hovered: hover.hovered
        pressed: root.pressed
        dragged: root.moving
        source: root.instance && root.lookMade ? SystemViewManager.getInstanceViewUrl(root.instance) : ""
        loadsBeforeNextFrame: true
        errorFallbackSource: "qrc:/qml/Arbelo/SystemView/SystemViewItemFallback_QmlErrors.qml"
        // Items whose root is a plain item take the instance, the zoom and the selection as
        // properties of their own.
        onItemChanged: {
            if (!item || item.updateContainer !== undefined)
                return
            if ("instance" in item)
                item.instance = Qt.binding(function () { return root.instance })
            if ("zoom" in item)
                item.zoom = Qt.binding(function () { return SystemViewManager.workspaceZoom })
            if ("isSelected" in item)
                item.isSelected = Qt.binding(function () { return root.instance ? root.instance.selected : false })
        }
        onOverlayInnerPress: function (modifiers) {
            if (!(modifiers & Qt.ControlModifier))
                SystemViewManager.clearSelection()
        }
    }

    // (On the frame: it sees the pointer after the items over it.)
    HoverHandler { id: hover }

    // The children of a group, in its content coordinates (made for a group holding any). A nested
    // group's content exists only once the view is zoomed in far enough (and while the group is on
    // screen). They lie in the instance's item where the item offers a place for them (its
    // childrenHost: the framework's class and group looks), so that the item decides what covers
    // them; an item without one (a plug-in's own look) has them in this frame, over it.
    Loader {
        id: groupContent
        anchors.fill: parent
        active: root.instance !== null && root.instance.isGroup && root.instance.instances.count > 0
        sourceComponent: Component {
            Item {
                id: frame
                readonly property var shownItem: viewContainer.item
                readonly property bool showsChildren: !shownItem || shownItem.showsChildren !== false
                InstanceViewContentLoader {
                    id: contentLoader
                    objectName: "groupContent"
                    parent: frame.shownItem && frame.shownItem.childrenHost ? frame.shownItem.childrenHost : frame
                    // What the content's own instances lie in (read by the content item).
                    readonly property real contentScaleAbove: root.contentScaleAbove
                    readonly property bool hasContent: frame.showsChildren
                    instance: hasContent ? root.instance : null
                    visible: hasContent && !root.farOut
                    zoom: SystemViewManager.workspaceZoom
                    minimumZoom: !root.instance || root.instance.isAtFirstLevel ? 0
                                 : 0.49 * root.instance.contentScaleRelativeCoefficient
                    parentVisibleArea: root.parentVisibleArea
                    readonly property point origin: {
                        if (!root.instance)
                            return Qt.point(0, 0)
                        root.instance.width
                        root.instance.height
                        root.instance.contentScale
                        return SystemViewManager.contentOrigin(root.instance)
                    }
                    x: origin.x
                    y: origin.y
                    scale: root.instance ? root.instance.contentScale : 1
                    transformOrigin: Item.TopLeft
                    // By URL: the content item holds instance items in its turn.
                    source: "qrc:/qml/Arbelo/SystemView/GroupInstanceViewContentItem.qml"
                }
            }
        }
    }

    // The group a drag over the workspace would drop into.
    DragNDropTargetOverlay {
        anchors.fill: parent
        z: 5
        active: SystemViewManager.dropTargetGroup === root.instance
    }

    // What only an instance seen from near enough has (made once the view is zoomed in): for an
    // item that does not hold them (a plug-in's own look, or the painted look of an item that does
    // not load), the connection points of its IOs and triggers, above the item.
    Loader {
        id: zoomedIn
        anchors.fill: parent
        z: 10
        active: !root.farOut
        sourceComponent: Component {
            Item {
                id: parts
                // What the instance's item shows of its own: a look may leave out the connection
                // points or the trigger points (showsIOs, showsTriggers false); the framework's
                // class looks hold their IO columns, names and all (hostsIOs), the default class
                // look its trigger points (hostsTriggers).
                readonly property var shownItem: viewContainer.item
                readonly property bool showsIOs: !shownItem || shownItem.showsIOs !== false
                readonly property bool showsTriggers: !shownItem || shownItem.showsTriggers !== false
                readonly property bool itemHostsIOs: !!shownItem && shownItem.hostsIOs === true
                readonly property bool itemHostsTriggers: !!shownItem && shownItem.hostsTriggers === true

                // The trigger pair of a class instance whose class has triggers.
                Loader {
                    objectName: "triggerInLoader"
                    active: parts.showsTriggers && !parts.itemHostsTriggers && root.instance !== null && !!root.instance.triggerIn
                    sourceComponent: Component { TriggerConnectionPoint { instance: root.instance; io: root.instance.triggerIn } }
                }
                Loader {
                    objectName: "triggerOutLoader"
                    active: parts.showsTriggers && !parts.itemHostsTriggers && root.instance !== null && !!root.instance.triggerOut
                    sourceComponent: Component { TriggerConnectionPoint { instance: root.instance; io: root.instance.triggerOut } }
                }
                // The IOs of a class instance (class, agent and implicit ones), or a tool's, which
                // are its controller's.
                Loader {
                    anchors.fill: parent
                    active: parts.showsIOs && !parts.itemHostsIOs && root.instance !== null
                    sourceComponent: root.isTool ? toolIOs : root.instance && root.instance.inputs !== undefined ? classIOs : null
                    Component {
                        id: classIOs
                        ClassIOListView {
                            objectName: "classIOs"
                            anchors.fill: parent
                            instance: root.instance
                            showLabels: false
                        }
                    }
                    Component {
                        id: toolIOs
                        ToolIOListView {
                            objectName: "toolIOs"
                            anchors.fill: parent
                            instance: root.instance
                        }
                    }
                }
            }
        }
    }

    // The buttons of a selected instance above its top right corner (at the screen's size), and the
    // unlock button of a locked tool (made for a selected instance or a tool, zoomed in).
    readonly property bool isTool: root.instance !== null && root.instance.toolUuid !== undefined
    Loader {
        anchors.fill: parent
        z: 2000001
        active: !root.farOut && root.instance !== null && (root.instance.selected || root.isTool)
        sourceComponent: Component {
            Item {
                Loader {
                    objectName: "actionsOverlay"
                    active: root.instance !== null && root.instance.selected
                    anchors.right: parent.right
                    anchors.bottom: parent.top
                    // (above the draggable header when there is one)
                    anchors.bottomMargin: (4 + (root.showDraggableHeader ? root.headerHeight + 2 : 0))
                                          / Math.max(root.screenScale, 0.01)
                    scale: 1 / Math.max(root.screenScale, 0.01)
                    transformOrigin: Item.BottomRight
                    sourceComponent: root.isTool ? toolActions : classActions
                    Component { id: classActions; ClassInstanceActionsOverlay { instance: root.instance } }
                    Component { id: toolActions; ToolInstanceActionsOverlay { instance: root.instance } }
                }
                ToolInstanceLockedStateOverlay {
                    anchors.fill: parent
                    instance: root.isTool ? root.instance : null
                }
            }
        }
    }

    // What the instance's item allows.
    allowsHorizontalResizing: viewContainer.allowsHorizontalResizing
    allowsVerticalResizing: viewContainer.allowsVerticalResizing
    allowsCornerResizing: viewContainer.allowsCornerResizing
    showDraggableHeader: viewContainer.showDraggableHeader
    hideEditing: root.farOut
}
