import QtQuick
import QtQuick.Controls as Controls
import Arbelo.SystemView
import Arbelo.SystemView.Overlays

// The base look of a class instance: body, header, texts and ports, painted as the exports paint
// them, and its IO columns (ClassIOListView: the connection points with the IOs' names as labels
// beside them, the implicit IOs). View items of class plug-ins derive from it and add their own
// content on top; they may leave out the IO columns (showsIOs), one of them (showClassInputs,
// showAgentInputs, showClassOutputs, showAgentOutputs), the trigger points (showsTriggers) or the
// children (showsChildren), which it holds itself over its body, under its IO columns.
BaseClassInstanceViewRootItem {
    id: root
    property bool showsIOs: true
    property bool showsTriggers: true
    property bool showsChildren: true
    property alias showClassInputs: ioColumns.showClassInputs
    property alias showAgentInputs: ioColumns.showAgentInputs
    property alias showClassOutputs: ioColumns.showClassOutputs
    property alias showAgentOutputs: ioColumns.showAgentOutputs
    // Shows the highlight of a drop target over the item (a plug-in's own drop area).
    property bool forceShowDropTargetOverlay: false
    // The painted look under everything the item adds (made by the root item over its area).
    property Item instanceLook: null
    readonly property Item backgroundItem: instanceLook
    readonly property alias ioColumns: ioColumns
    // The item holds its IO columns itself: its frame makes none for it.
    readonly property bool hostsIOs: true

    Item {
        objectName: "instanceLookArea"
        anchors.fill: parent
        readonly property var themePalette: SystemViewTheme.palette
        // The names are the columns' labels; a look without the columns keeps them painted.
        readonly property bool paintIOLabels: !ioColumns.active
        // A column the item leaves out has no painted ports either.
        readonly property bool paintClassInputs: root.showClassInputs
        readonly property bool paintAgentInputs: root.showAgentInputs
        readonly property bool paintClassOutputs: root.showClassOutputs
        readonly property bool paintAgentOutputs: root.showAgentOutputs
    }

    // Taking part in an active simulation: sliding stripes over the body (dark while the agent
    // runs, light otherwise).
    SeamlessHatchPattern {
        objectName: "activeSimulationHatch"
        anchors.fill: parent
        visible: root.instance ? root.instance.simulationActive : false
        darkTiles: root.instance ? !!root.instance.agentIsRunning : false
    }

    // Far out the instance is a plain block: no columns then, nor while the instance lies away
    // from the visible part of the view (its frame hidden: a view of many instances shows few).
    ClassIOListView {
        id: ioColumns
        objectName: "classIOs"
        z: 10
        anchors.fill: parent
        instance: root.instance
        active: root.showsIOs && root.zoom >= SystemViewTheme.headerMinimumZoom && root.visible
    }

    // The warning painted in the header while the definition of a running agent differs from the
    // class: resting on it says so, a click on it opens the palette (on the tab the palette opens
    // on), whose agents page shows the agent with its differences. (A press on it still selects and
    // drags the instance.)
    Item {
        id: conflictsWarning
        objectName: "conflictsWarning"
        z: 11
        visible: root.instance ? !!root.instance.hasConflicts : false
        x: root.width - 34; y: 11; width: 20; height: 18
        HoverHandler { id: warningHover }
        TapHandler {
            onTapped: if (root.instance && root.instance.canOpenPalette) SystemViewManager.openPalette(root.instance)
        }
        Controls.ToolTip.visible: visible && warningHover.hovered
        Controls.ToolTip.delay: 300
        Controls.ToolTip.text: qsTr("The definition of a running agent differs from the class of the instance: click for the palette, whose AGENTS tab shows how")
    }

    DragNDropTargetOverlay {
        anchors.fill: parent
        active: root.forceShowDropTargetOverlay
    }

    // The nested children of the instance, over its body and under its IO columns (as a group
    // tool's look holds them, BasicGroupToolInstanceViewItem).
    InstanceViewContentLoader {
        id: groupContent
        readonly property var group: root.instance
        readonly property bool hasContent: root.showsChildren && !!group && group.isGroup && group.instances.count > 0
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
        z: 5
        source: "qrc:/qml/Arbelo/SystemView/GroupInstanceViewContentItem.qml"
    }
}
