import QtQuick
import ZkQuick 1.0
import Library 1.0
import Arbelo.Library 1.0
import Arbelo.Library.Classes 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

// One row of the classes tree.
Item {
    id: root

    property Classes controller: null
    property ClassesListItem classesListItem: null
    property Item listViewToAutoScroll: null
    property Item leftSide: null
    readonly property var element: classesListItem ? classesListItem.packageOrClass : null
    readonly property bool isRoot: classesListItem ? classesListItem.isRootPackage : false
    readonly property int depth: classesListItem ? classesListItem.depth : 0
    readonly property bool selectable: depth > 0
    readonly property bool isPackage: element ? element.isPackage : false
    readonly property bool immutable: element ? element.immutable : false
    readonly property bool highlighted: classesListItem ? classesListItem.highlightForDrag : false
    readonly property bool selected: classesListItem ? classesListItem.isSelected : false
    readonly property real indentation: depth <= 0 ? 0 : 12 + (depth - 1) * 16
    property bool dropAccepted: false

    signal createRootPackageOrClass()
    signal clicked(int modifiers)
    signal expand()
    signal collapse()
    signal selectPrevious()
    signal selectNext()

    objectName: element ? "classRow_" + (isRoot ? "<root>" : element.fullyQualifiedName) : "classRow"
    implicitWidth: 290
    implicitHeight: 30

    // The hover actions of the panel (`PackageOrClassActionsOverlay`), kept while their menu is open
    // for this row.
    ZkOverlayItem.group: "hover"
    ZkOverlayItem.tag: "classOrPackage"
    // (The overlay's buttons take the hover from the row: hovering them, or the short moment the
    // pointer takes to reach them, keeps it.)
    ZkOverlayItem.visible: selectable && !immutable && !DragNDropUtils.dragInProgress
                           && (pointerOver || (actionsOverlay !== null && actionsOverlay.heldTarget === root))
    ZkOverlayItem.hideGracePeriod: 150
    readonly property var actionsOverlay: leftSide ? leftSide.actionsOverlay : null
    readonly property bool pointerOver: hover.hovered || (actionsOverlay !== null && actionsOverlay.hovered
                                                          && actionsOverlay.target === root)

    Keys.onUpPressed: selectPrevious()
    Keys.onDownPressed: selectNext()

    Rectangle {
        anchors.fill: parent
        color: root.highlighted ? ArbeloUISketchTheme.ombColorOrangeOmb
             : root.selected ? ArbeloUISketchTheme.ombColorWhite
             : tap.pressed ? ArbeloUISketchTheme.ombGreyGrey9
             : root.pointerOver && root.selectable ? ArbeloUISketchTheme.ombGreyGrey9
             : ArbeloUISketchTheme.ombGreyGrey7
        opacity: root.highlighted ? 0.6 : (!root.selected && (tap.pressed || (root.pointerOver && root.selectable))) ? (tap.pressed ? 0.5 : 0.25) : 1
    }

    // Indentation guides.
    Repeater {
        model: root.depth
        Rectangle {
            x: index === 0 ? 11 : 12 + index * 16 - 1
            width: 1
            height: root.height
            color: ArbeloUISketchTheme.ombGreyGrey5
        }
    }

    RadioExpanderLeftPanel {
        id: expander
        objectName: "expander"
        visible: root.classesListItem && root.classesListItem.isExpandable && root.depth > 0
        x: root.indentation + 4
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        checked: root.classesListItem !== null && root.classesListItem.isExpanded
        textColor: root.selected && !root.highlighted ? ArbeloUISketchTheme.ombGreyGrey7 : ArbeloUISketchTheme.ombColorWhite
        onToggled: checked ? root.collapse() : root.expand()
    }

    Text {
        id: icon
        visible: !root.isRoot && root.element !== null
        x: expander.visible ? expander.x + expander.width : root.indentation + 28
        anchors.verticalCenter: parent.verticalCenter
        text: root.element ? OmbsystemFont.iconEnumValueToText(root.element.icon) : ""
        font.family: OmbsystemFont.font ? OmbsystemFont.font.family : ""
        font.pixelSize: 18
        color: root.element && root.element.icon === SystemDocumentIcon.ICON_OMB ? ArbeloUISketchTheme.ombColorOrangeOmb
             : root.selected && !root.highlighted ? ArbeloUISketchTheme.ombGreyGrey7 : ArbeloUISketchTheme.ombColorWhite
    }

    Text {
        id: label
        objectName: "label"
        anchors.left: root.isRoot ? parent.left : icon.right
        anchors.leftMargin: root.isRoot ? 8 : 4
        anchors.right: addButton.visible ? addButton.left : parent.right
        // Clear of the hover actions while they show over the row.
        anchors.rightMargin: root.ZkOverlayItem.item ? root.ZkOverlayItem.item.buttonsWidth + 4 : 0
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: root.isRoot ? (root.controller ? root.controller.systemName : "") : (root.element ? root.element.name : "")
        textFormat: Text.PlainText
        font.family: "Asap Condensed"
        font.pixelSize: root.depth === 0 ? 19 : root.isPackage ? 17 : 16
        font.bold: root.depth === 0 || !root.isPackage
        color: root.selected && !root.highlighted ? ArbeloUISketchTheme.ombGreyGrey7 : ArbeloUISketchTheme.ombColorWhite
    }

    // Running instances.
    Rectangle {
        visible: root.element && root.element.hasRunningClassInstances && root.depth > 0
        width: 3
        height: parent.height
        color: ArbeloUISketchTheme.ombColorOrangeOmb
    }
    Rectangle {
        visible: root.selected
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: ArbeloUISketchTheme.ombGreyGrey7
    }

    Text {
        id: addButton
        objectName: "addButton"
        visible: root.isRoot
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: "+"
        color: ArbeloUISketchTheme.ombColorWhite
        font.pixelSize: 20
        TapHandler { onTapped: root.createRootPackageOrClass() }
    }

    HoverHandler {
        id: hover
        enabled: root.selectable && !DragNDropUtils.dragInProgress
    }

    TapHandler {
        id: tap
        enabled: root.selectable
        acceptedModifiers: Qt.KeyboardModifierMask
        // A tap on the expander only opens or closes the row.
        onTapped: {
            if (expander.visible && expander.contains(expander.mapFromItem(root, tap.point.position)))
                return;
            root.clicked(tap.point.modifiers);
        }
    }

    // The reserved platform package lies at depth 0 beside the root: it is never selected and has no
    // expander, so a tap on it opens or closes it.
    TapHandler {
        objectName: "reservedPackageTap"
        enabled: !root.isRoot && root.depth === 0 && root.classesListItem !== null && root.classesListItem.isExpandable
        onTapped: root.classesListItem.isExpanded ? root.collapse() : root.expand()
    }

    DragHandler {
        id: dragHandler
        enabled: root.selectable && (!root.immutable || !root.isPackage)
        target: null
    }

    ClassesDragNDropItem {
        id: dragItem
        objectName: "dragItem"
        active: dragHandler.active
        controller: root.controller
        source: root.element
        draggedSourceSelected: root.selected
        imageFromItem: ghost
    }

    GhostDragCounter {
        id: ghost
        counter: root.selected && root.controller ? root.controller.nbClassesListItemDragged : 1
    }

    DropArea {
        anchors.fill: parent
        onEntered: (drag) => {
            root.dropAccepted = root.leftSide.dragEnter(drag, root.classesListItem);
            if (root.listViewToAutoScroll && root.listViewToAutoScroll.dragEnter)
                root.listViewToAutoScroll.dragEnter(drag);
        }
        onPositionChanged: (drag) => {
            if (root.listViewToAutoScroll && root.listViewToAutoScroll.dragPositionChanged)
                root.listViewToAutoScroll.dragPositionChanged(root, drag.x, drag.y);
            if (!root.dropAccepted)
                drag.accept(Qt.IgnoreAction);
        }
        onExited: {
            if (root.listViewToAutoScroll && root.listViewToAutoScroll.dragExit)
                root.listViewToAutoScroll.dragExit(root);
            if (root.controller && root.classesListItem)
                root.controller.updateClassesListItemHighlightForDrag(root.classesListItem, false);
            root.dropAccepted = false;
        }
        onDropped: (drop) => {
            if (root.listViewToAutoScroll && root.listViewToAutoScroll.dragExit)
                root.listViewToAutoScroll.dragExit(root);
            root.leftSide.dragDrop(drop, root.classesListItem, root.dropAccepted);
            root.dropAccepted = false;
        }
    }
}
