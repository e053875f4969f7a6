import QtQuick
import ZkQuick
import Arbelo.SystemView
import Arbelo.SystemView.Overlays

// The resizable container of an instance in the content of its group (a
// GroupInstanceViewContentItem), made by the instance's frame while it can show (zoomed in, a tool,
// a selected instance or the group a drag would drop into). It loads the instance's view (the
// instance's plug-in's, a file that fails showing the QML-errors fallback,
// SystemViewItemFallback_QmlErrors) and, for an item that does not hold them, its connection
// points; the buttons of a selected instance; the drop target highlight. The frame drives the
// dragging through the manager, the container's handles the resizing (ResizableContainerItem).
// The frame, which the content makes for each of its instances, gives an instance without z the
// content's next one when it appears, tells the content of every z it sees, and raises the
// instance over the siblings that cover it on a press, above all of them on a drag or a resize
// unless it lies above them already (not a locked one).
ResizableContainerItem {
    id: container
    // What the instance's item allows.
    allowsHorizontalResizing: viewContainer.allowsHorizontalResizing
    allowsVerticalResizing: viewContainer.allowsVerticalResizing
    allowsCornerResizing: viewContainer.allowsCornerResizing
    showDraggableHeader: viewContainer.showDraggableHeader
    // (Far out, the item is not read: clearing it then would ask for this again while it changes.)
    readonly property bool lookMade: container.drawsLook || (!container.farOut && viewContainer.item !== null)

    // The instance's own item: its plug-in's (a tool's content, a class's look) or the default of
    // its kind, in a container that hands it the instance, the zoom and the pointer state. It lies
    // above the frame, so that its buttons and fields take the pointer where they are; elsewhere a
    // press reaches the frame. A file that does not load shows the painted look
    // under a note naming the file (the fallback item paints both).
    InstanceViewContainer {
        id: viewContainer
        objectName: "instanceView"
        anchors.fill: parent
        visible: !container.farOut
        instance: container.instance
        zoom: container.zoom
        parentVisibleArea: container.parentVisibleArea
        hovered: hover.hovered
        pressed: container.pressed
        dragged: container.moving
        source: container.instance && container.lookMade ? SystemViewManager.getInstanceViewUrl(container.instance) : ""
        errorFallbackSource: "qrc:/qml/Arbelo/SystemView/SystemViewItemFallback_QmlErrors.qml"
        // Items whose root is a plain item take the instance, the zoom and the selection as
        // properties of their own.
        onItemChanged: {
            if (!item || item.updateContainer !== undefined)
                return
            if ("instance" in item)
                item.instance = Qt.binding(function () { return container.instance })
            if ("zoom" in item)
                item.zoom = Qt.binding(function () { return container.zoom })
            if ("isSelected" in item)
                item.isSelected = Qt.binding(function () { return container.instance ? container.instance.selected : false })
        }
        onOverlayInnerPress: function (modifiers) {
            if (!(modifiers & Qt.ControlModifier))
                SystemViewManager.unselectAll()
        }
    }

    // (Over the whole frame: it sees the pointer after the items over it.)
    HoverHandler { id: hover }

    // The group a drag over the workspace would drop into.
    DragNDropTargetOverlay {
        anchors.fill: parent
        z: 5
        active: container.isDropTarget
    }

    // What only an instance seen from near enough has (made once the view is zoomed in): for an
    // item that does not hold them (a plug-in's own look, or the painted look of an item that does
    // not load), the connection points of its IOs and triggers, above the item.
    Loader {
        id: zoomedIn
        anchors.fill: parent
        z: 10
        active: !container.farOut
        sourceComponent: Component {
            Item {
                id: zoomedParts
                // What the instance's item shows of its own: a look may leave out the connection
                // points or the trigger points (showsIOs, showsTriggers false); the framework's
                // class looks hold their IO columns, names and all (hostsIOs), the default class
                // look its trigger points (hostsTriggers).
                readonly property var shownItem: viewContainer.item
                readonly property bool showsIOs: !shownItem || shownItem.showsIOs !== false
                readonly property bool showsTriggers: !shownItem || shownItem.showsTriggers !== false
                readonly property bool itemHostsIOs: !!shownItem && shownItem.hostsIOs === true
                readonly property bool itemHostsTriggers: !!shownItem && shownItem.hostsTriggers === true

                // The trigger pair of a class instance whose class has triggers, or of a tool whose
                // controller has them.
                readonly property var triggers: !container.instance ? null
                                                : container.isTool ? container.instance.controller : container.instance
                Loader {
                    objectName: "triggerInLoader"
                    active: zoomedParts.showsTriggers && !zoomedParts.itemHostsTriggers && !!zoomedParts.triggers
                            && !!zoomedParts.triggers.triggerIn
                    sourceComponent: Component { TriggerConnectionPoint { instance: container.instance; io: zoomedParts.triggers.triggerIn } }
                }
                Loader {
                    objectName: "triggerOutLoader"
                    active: zoomedParts.showsTriggers && !zoomedParts.itemHostsTriggers && !!zoomedParts.triggers
                            && !!zoomedParts.triggers.triggerOut
                    sourceComponent: Component { TriggerConnectionPoint { instance: container.instance; io: zoomedParts.triggers.triggerOut } }
                }
                // The IOs of a class instance (class, agent and implicit ones), or a tool's, which
                // are its controller's.
                Loader {
                    anchors.fill: parent
                    active: zoomedParts.showsIOs && !zoomedParts.itemHostsIOs && container.instance !== null
                    sourceComponent: container.isTool ? toolIOs : container.instance && container.instance.inputs !== undefined ? classIOs : null
                    Component {
                        id: classIOs
                        ClassIOListView {
                            objectName: "classIOs"
                            anchors.fill: parent
                            instance: container.instance
                            showLabels: false
                        }
                    }
                    Component {
                        id: toolIOs
                        ToolIOListView {
                            objectName: "toolIOs"
                            anchors.fill: parent
                            instance: container.instance
                        }
                    }
                }
            }
        }
    }

    // The buttons of a selected instance above its top right corner (at the screen's size), and the
    // unlock button of a locked tool (made for a selected instance or a tool, zoomed in).
    Loader {
        anchors.fill: parent
        z: 2000001
        active: !container.farOut && container.instance !== null && (container.instance.selected || container.isTool)
        sourceComponent: Component {
            Item {
                Loader {
                    objectName: "actionsOverlay"
                    active: container.instance !== null && container.instance.selected
                    anchors.right: parent.right
                    anchors.bottom: parent.top
                    // (above the draggable header when there is one)
                    anchors.bottomMargin: (4 + (container.showDraggableHeader ? container.headerHeight + 2 : 0))
                                          / Math.max(container.screenScale, 0.01)
                    scale: 1 / Math.max(container.screenScale, 0.01)
                    transformOrigin: Item.BottomRight
                    sourceComponent: container.isTool ? toolActions : classActions
                    Component { id: classActions; ClassInstanceActionsOverlay { instance: container.instance } }
                    Component { id: toolActions; ToolInstanceActionsOverlay { instance: container.instance } }
                }
                ToolInstanceLockedStateOverlay {
                    anchors.fill: parent
                    instance: container.isTool ? container.instance : null
                }
            }
        }
    }
}
