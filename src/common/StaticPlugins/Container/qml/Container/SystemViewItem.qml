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
    SeamlessHatchPattern {
        objectName: "activeSimulationHatch"
        width: root.width
        height: Math.min(root.height, header.y + header.height + 8)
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
        x: 8; y: 8; width: root.width - 16
        text: root.instance ? root.instance.name : ""
        font.family: "Asap Condensed"; font.pixelSize: 20; font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: root.theme.textColor
        style: root.showsImage ? Text.Outline : Text.Normal
        styleColor: root.theme.activeTextColor
        ToolTip.visible: truncated && headerArea.containsMouse
        ToolTip.text: text
        MouseArea { id: headerArea; anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.NoButton }
    }
}
