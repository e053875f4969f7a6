import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.SystemView

// The view of a tool instance: the base look with its body in a bracket frame (its two sides and
// their corners bordered, with short ends along the top and the bottom), shown while
// `backgroundVisible`, and over it the content area, which holds what a tool's item declares inside
// it: its controls and the connection points of its IOs (IOConnectionPoint,
// ShadowedTriggerConnectionPoint), which the item holds itself (the frame makes none for it). A
// tool whose body takes a link for one of its IOs names that IO's connection point as its
// `destination`. An item that declares nothing is the default view of a tool: its painted look, with
// its IO column; a tool painted the default way shows its IOs' names as the column's labels, a tool
// that paints itself keeps the names it paints.
BasicToolInstanceViewItem {
    id: root
    // What the tool's item declares inside it lies in the content area, over the background.
    default property alias content: area.data
    readonly property alias contentArea: area
    // The background frame (its geometry follows the item's unless the item sets it).
    readonly property alias background: frame
    // The connection point a link dragged over the tool ends on (null: the body takes no link).
    property Item destination: null
    property bool showsIOs: true
    // The item holds its IO column itself: its frame makes none for it; a tool's content holds its
    // trigger points too (the frame makes them for the default look).
    readonly property bool hostsIOs: true
    readonly property bool hostsTriggers: !root.showsDefaultLook
    // Whether the item shows the default look (its content area holds nothing).
    readonly property bool showsDefaultLook: area.children.length === 0
    drawsBody: false

    BracketFrame {
        id: frame
        objectName: "toolBackground"
        width: root.width
        height: root.height
        visible: root.backgroundVisible
        horizontalSegmentsLength: 3
        radius: root.cornerRadius
        antialiasing: UISettings.antialiasing
        color: root.color
        border.width: root.borderVisible ? root.borderWidth : 0
        border.color: root.borderColor
    }

    // The painted look, made by the root item over this area and shown with it (hidden, it keeps a
    // picture of one pixel); paintsIOLabels tells whether it paints the IO names.
    Item {
        id: look
        objectName: "instanceLookArea"
        anchors.fill: parent
        visible: root.showsDefaultLook
        readonly property var themePalette: SystemViewTheme.palette
        readonly property bool paintIOLabels: !toolIOs.active
        property bool paintsIOLabels: true
    }

    Item {
        id: area
        objectName: "toolContent"
        anchors.fill: parent
    }

    ToolIOListView {
        id: toolIOs
        objectName: "toolIOs"
        z: 10
        anchors.fill: parent
        instance: root.instance
        active: root.showsDefaultLook && root.showsIOs && root.zoom >= SystemViewTheme.headerMinimumZoom
        showLabels: !look.paintsIOLabels
    }
}
