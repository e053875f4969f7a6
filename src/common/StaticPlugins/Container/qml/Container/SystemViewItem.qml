import QtQuick
import QtQuick.Controls
import Arbelo.SystemView
import RuvideviArbelo 1.0
import Container 1.0

// A container in a system view: its background (a colour or an image, at its opacity), its border
// and its name as a header. While selected, the background shows the selection: the theme's
// selection fill where no colour shows, the colour composited over the window, the image under a
// grey veil, and no border. While agents run inside, a soft shadow surrounds it; while a simulation
// runs inside, stripes slide across its header (dark ones while agents run there too).
// Zoomed out, or nested in groups that scale their content down, the name grows so that it keeps
// a readable size on screen (within the container), and sits on a band of the running-agents
// feedback colour while agents run inside.
BaseGroupToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property var theme: SystemViewTheme.palette
    readonly property bool atFirstLevel: instance ? instance.isAtFirstLevel : true
    readonly property bool showsImage: controller !== null && controller.hasFillImage && controller.fillOpacity > 0
    readonly property bool showsColor: controller !== null && !showsImage && controller.fillOpacity > 0
                                       && controller.fillColor !== SystemDocumentColor.NONE
    readonly property bool hasBorder: controller !== null && controller.borderColor !== SystemDocumentColor.NONE
    readonly property bool agentsRunInside: instance ? instance.containsRunningAgents : false
    readonly property bool simulationRunsInside: instance ? instance.containsActiveSimulations : false
    // The background's colour: the document colour at its opacity; composited with the window while
    // selected; the selection fill when selected without a colour; none otherwise.
    readonly property color backgroundColor: {
        if (!controller)
            return "transparent"
        if (showsColor)
            return selected ? theme.alphaCompositingWithBackground(controller.fillColor, controller.fillOpacity)
                            : theme.colorWithOpacity(controller.fillColor, controller.fillOpacity)
        return selected ? theme.instanceColorFor(atFirstLevel, SystemDocumentColor.NONE,
                                                 SystemDocumentColorUsage.INSTANCE_SELECTION_FILL)
                        : "transparent"
    }

    // The scale of the container's own coordinates on screen: the view's zoom times the content
    // scales of the groups around it.
    readonly property real screenScale: {
        var scale = zoom
        if (!instance)
            return scale
        if (!instance.isAtFirstLevel) {
            for (var group = instance.parentGroup(); group; group = group.parentGroup())
                scale *= group.contentScale
        }
        return scale
    }
    // The name is never drawn smaller than this on screen, as far as the container has room.
    readonly property real readableHeaderPixels: 14
    // How much the header grows: 1 when the name is readable as it is.
    readonly property real headerScale: {
        var wanted = readableHeaderPixels / (20 * Math.max(screenScale, 0.001))
        // At most half the height of the container for the band, margins included.
        var room = height / (2 * (20 * 1.25 + 16))
        return Math.max(1, Math.min(wanted, room))
    }
    readonly property bool headerUnzoomed: headerScale > 1.001

    allowsHorizontalResizing: controller ? controller.allowsHorizontalAndVerticalResizing : true
    allowsVerticalResizing: allowsHorizontalResizing
    allowsCornerResizing: true
    implicitWidth: 400
    implicitHeight: 300

    // The shadow of running agents: rings fading out over 12 pixels around the background.
    Repeater {
        model: root.agentsRunInside ? 6 : 0
        Rectangle {
            required property int index
            readonly property real spread: 2 * (index + 1)
            objectName: "runningShadow"
            x: -spread; y: -spread
            width: root.width + 2 * spread; height: root.height + 2 * spread
            radius: 5 + spread
            color: "transparent"
            border.width: 2
            border.color: root.theme.instanceColorFor(root.atFirstLevel, SystemDocumentColor.NONE,
                                                      SystemDocumentColorUsage.INSTANCE_AGENT_ON_SHADOW)
            opacity: 0.5 * (1 - index / 6)
        }
    }
    Rectangle {
        id: background
        objectName: "containerBackground"
        anchors.fill: parent
        radius: root.showsColor ? 5 : 0
        visible: root.backgroundColor.a > 0
        color: root.backgroundColor
    }
    Image {
        objectName: "containerImage"
        anchors.fill: parent
        visible: root.showsImage
        opacity: root.controller ? root.controller.fillOpacity : 1
        source: root.showsImage ? root.controller.fillImage : ""
        fillMode: Image.Stretch
        asynchronous: true
    }
    // The veil over a selected image.
    Rectangle {
        objectName: "selectedImageVeil"
        anchors.fill: parent
        visible: root.selected && root.showsImage
        color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
    }
    // The grown header's band while agents run inside.
    Rectangle {
        id: band
        objectName: "unzoomedHeaderBand"
        width: root.width
        height: Math.min(root.height, header.y + header.height + 8 * root.headerScale)
        radius: background.radius
        visible: root.headerUnzoomed && root.agentsRunInside
        color: root.theme.instanceColorFor(root.atFirstLevel,
                                           root.controller && root.controller.fillColor !== SystemDocumentColor.NONE
                                           ? root.controller.fillColor : SystemDocumentColor.GREY,
                                           SystemDocumentColorUsage.INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK)
    }
    SeamlessHatchPattern {
        objectName: "activeSimulationHatch"
        width: root.width
        height: Math.min(root.height, header.y + header.height + 8 * root.headerScale)
        visible: root.simulationRunsInside
        darkTiles: root.agentsRunInside
    }
    Rectangle {
        objectName: "containerBorder"
        anchors.fill: parent
        color: "transparent"
        radius: background.radius
        visible: root.hasBorder && !root.selected
        border.width: root.zoom > 1 ? 1 : Math.ceil(1 / Math.max(root.zoom, 0.01))
        border.color: root.controller && root.hasBorder ? root.theme.colorWithOpacity(root.controller.borderColor, 1.0)
                                                        : "transparent"
    }
    Text {
        id: header
        objectName: "containerHeader"
        x: 8 * root.headerScale; y: x; width: root.width - 2 * x
        text: root.instance ? root.instance.name : ""
        font.family: "Asap Condensed"; font.pixelSize: 20 * root.headerScale; font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: band.visible ? root.theme.windowColor : root.theme.textColor
        style: root.showsImage ? Text.Outline : Text.Normal
        styleColor: root.theme.activeTextColor
        ToolTip.visible: truncated && headerArea.containsMouse
        ToolTip.text: text
        MouseArea { id: headerArea; anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.NoButton }
    }
    // The container's children, over all of it (as the framework's group look holds them).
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
        source: "qrc:/qml/Arbelo/SystemView/GroupInstanceViewContentItem.qml"
    }
}
