import QtQuick
import Library 1.0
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
    signal createIn(var element)
    signal moveRequested(var element)

    objectName: element ? "classRow_" + (isRoot ? "<root>" : element.fullyQualifiedName) : "classRow"
    implicitWidth: 290
    implicitHeight: 30

    Keys.onUpPressed: selectPrevious()
    Keys.onDownPressed: selectNext()

    Rectangle {
        anchors.fill: parent
        color: root.highlighted ? ArbeloUISketchTheme.ombColorOrangeOmb
             : root.selected ? ArbeloUISketchTheme.ombColorWhite
             : tap.pressed ? ArbeloUISketchTheme.ombGreyGrey9
             : hover.hovered && root.selectable ? ArbeloUISketchTheme.ombGreyGrey9
             : ArbeloUISketchTheme.ombGreyGrey7
        opacity: root.highlighted ? 0.6 : (!root.selected && (tap.pressed || (hover.hovered && root.selectable))) ? (tap.pressed ? 0.5 : 0.25) : 1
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

    Text {
        id: expander
        objectName: "expander"
        visible: root.classesListItem && root.classesListItem.isExpandable && root.depth > 0
        x: root.indentation + 4
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        text: root.classesListItem && root.classesListItem.isExpanded ? "\u25BE" : "\u25B8"
        color: root.selected && !root.highlighted ? ArbeloUISketchTheme.ombGreyGrey7 : ArbeloUISketchTheme.ombColorWhite
        font.pixelSize: 16
        TapHandler {
            onTapped: root.classesListItem.isExpanded ? root.collapse() : root.expand()
        }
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
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: root.isRoot ? (root.controller ? root.controller.systemName : "") : (root.element ? root.element.name : "")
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

    // Hover actions.
    Row {
        id: actions
        objectName: "rowActions"
        visible: hover.hovered && root.selectable && !root.immutable && !DragNDropUtils.dragInProgress
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        readonly property string word: root.isPackage ? qsTr("package") : qsTr("class")
        Repeater {
            model: [
                { name: "open", text: "\u2197", shown: true },
                { name: "add", text: "+", shown: root.isPackage },
                { name: "duplicate", text: "\u2750", shown: true },
                { name: "move", text: "\u21B7", shown: true },
                { name: "delete", text: "\u2715", shown: true }
            ]
            Text {
                objectName: "action_" + modelData.name
                visible: modelData.shown
                text: modelData.text
                color: root.selected ? ArbeloUISketchTheme.ombGreyGrey7 : ArbeloUISketchTheme.ombColorWhite
                font.pixelSize: 15
                TapHandler {
                    onTapped: {
                        if (modelData.name === "open")
                            PluginManager.openExtensionWith(ReservedExtensions.library, root.element);
                        else if (modelData.name === "add")
                            root.createIn(root.element);
                        else if (modelData.name === "duplicate")
                            root.controller.duplicatePackageOrClass(root.element);
                        else if (modelData.name === "move")
                            root.moveRequested(root.element);
                        else
                            root.controller.deletePackageOrClass(root.element);
                    }
                }
            }
        }
    }

    HoverHandler {
        id: hover
        enabled: root.selectable && !DragNDropUtils.dragInProgress
    }

    TapHandler {
        id: tap
        enabled: root.selectable
        acceptedModifiers: Qt.KeyboardModifierMask
        onTapped: (eventPoint, button) => {
            // A tap on a hover action is the action's alone.
            if (actions.visible && actions.contains(actions.mapFromItem(root, eventPoint.position)))
                return;
            root.clicked(point.modifiers);
        }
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
        onPositionChanged: (drag) => { if (!root.dropAccepted) drag.accept(Qt.IgnoreAction); }
        onExited: {
            if (root.controller && root.classesListItem)
                root.controller.updateClassesListItemHighlightForDrag(root.classesListItem, false);
            root.dropAccepted = false;
        }
        onDropped: (drop) => {
            root.leftSide.dragDrop(drop, root.classesListItem, root.dropAccepted);
            root.dropAccepted = false;
        }
    }
}
