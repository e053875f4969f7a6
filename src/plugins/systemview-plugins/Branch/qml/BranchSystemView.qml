import QtQuick
import QtQuick.Controls
import Branch 1.0
import Arbelo.SystemView
import Arbelo.UI.Sketch 1.0 as S
import ZkQuick 1.0

// The branch tool: one toggle per branch (the selected one checked), the branch line from the
// "spreading" input to the selected branch and a dashed one to the branch under the mouse, and the
// "branch" input's row, each IO's connection point where the tool paints its port. A link dragged
// from another instance's output and dropped anywhere on the tool ends on "spreading"; a double
// click opens the palette.
ToolInstanceViewItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    cornerRadius: 6
    allowsHorizontalResizing: true
    allowsVerticalResizing: false
    readonly property int branchCount: controller ? controller.outputs.count : 0
    readonly property var spreading: controller ? controller.spreadingInput : null
    // Where a link dragged over the tool ends (the connection point of "spreading"), and whether
    // the link over it is one the tool takes.
    destination: linkDrop.destination
    readonly property alias containsValidDrag: linkDrop.containsValidDrag
    // The branch under the mouse (its index), or -1.
    property int hoveredBranch: -1
    // Whether a branch was clicked here: the line then glides to the new selection.
    property bool animateSelection: false
    // The colour of the "spreading" port: that of the value type it carries.
    readonly property color lineColour: {
        const type = spreading ? spreading.resolvedValueType : 0
        const palette = SystemViewTheme.palette
        return type === 1 || type === 2 || type === 4 ? palette.ioNumeric : type === 3 ? palette.ioString
             : type === 5 ? palette.ioImpulsion : type === 6 ? palette.ioData : palette.ioUnknown
    }
    implicitWidth: 140
    implicitHeight: 40 + 22 * branchCount
    // The width the tool is drawn at: it follows the item's width over 300 ms, once the item is
    // shown at its first width.
    property real shownWidth: width
    property bool widthAnimated: false
    Behavior on shownWidth { enabled: root.widthAnimated; NumberAnimation { duration: 300 } }
    Component.onCompleted: Qt.callLater(function () { root.widthAnimated = true })

    function branchCentre(index) { return 22 * index + 21 }
    function selectedIndex() {
        if (!root.controller || !root.controller.selectedOutput)
            return 0
        for (var k = 0; k < root.branchCount; ++k)
            if (root.controller.outputs.get(k) === root.controller.selectedOutput)
                return k
        return 0
    }

    // The tool's body (in the theme's tool colours) at the width the tool is drawn at.
    background.width: root.shownWidth

    // A link from another instance's output, dropped on the tool, ends on "spreading".
    DropArea {
        id: linkDrop
        objectName: "linkDropArea"
        anchors.fill: parent
        keys: ["IO", "TRIGGER"]
        // The connection point the link over the tool comes from, and whether the tool takes it.
        readonly property var sourcePoint: containsDrag && drag.source ? drag.source.owner : null
        // The connection point the link over the tool ends on.
        readonly property Item destination: spreadingPoint
        readonly property bool containsValidDrag: containsDrag || (!!spreadingPoint && spreadingPoint.containsValidDrag === true)
        function canCreateLink(source) {
            return !!source && !!root.instance && !!spreadingPoint && !!spreadingPoint.io
                   && SystemViewManager.canCreateLink(source.instance, source.io, root.instance, spreadingPoint.io)
        }
        onEntered: (drag) => { drag.accepted = canCreateLink(drag.source ? drag.source.owner : null) }
        // While such a link is over the tool: what it would connect.
        ZkSharedTooltip.text: sourcePoint && sourcePoint.io ? qsTr("Connect « %1 »").arg(sourcePoint.io.name) : ""
        ZkSharedTooltip.visible: containsValidDrag
        ZkSharedTooltip.delay: 0
        ZkSharedTooltip.followMouse: true
    }

    Column {
        id: branches
        x: 54; y: 10; width: root.shownWidth - 55
        Repeater {
            model: root.controller ? root.controller.outputs : null
            delegate: S.ToggleButtonGroupDark {
                id: branchToggle
                objectName: "branch_" + model.qtObject.name
                width: branches.width - 10; height: 22
                text: model.qtObject.name
                elide: Text.ElideRight
                readonly property bool selected: root.controller !== null && root.controller.selectedOutput === model.qtObject
                checked: selected
                enabled: !selected
                // The other branches' names on the body itself, readable on the dark and the light one.
                defaultBackground.fillColor: "transparent"
                defaultText.color: SystemViewTheme.isDark ? SystemViewTheme.grey3 : SystemViewTheme.grey6
                hoveredText.color: SystemViewTheme.isDark ? SystemViewTheme.grey2 : SystemViewTheme.grey8
                // The selected one (disabled, as a click on it does nothing) in white in its box, as exported.
                checkedDisabledText.opacity: 1
                onClicked: {
                    checked = Qt.binding(() => branchToggle.selected)
                    if (root.controller) {
                        root.animateSelection = true
                        root.controller.selectBranch(model.qtObject)
                    }
                }
                onHoveredChanged: {
                    if (hovered)
                        root.hoveredBranch = index
                    else if (root.hoveredBranch === index)
                        root.hoveredBranch = -1
                }
                ToolTip.visible: hovered && branchToggle.textItem.truncated
                ToolTip.delay: 500
                ToolTip.text: model.qtObject.name
            }
        }
    }
    // To the selected branch: solid; to the branch under the mouse: dashed.
    BranchItem {
        id: selectedLine
        objectName: "selectedLine"
        anchors.fill: parent
        borderColor: root.lineColour
        borderWidth: 3
        startPoint: Qt.point(linkDrop.containsValidDrag ? 5 : 6, 11 * root.branchCount + 10)
        property real endY: root.branchCentre(root.selectedIndex())
        Behavior on endY { enabled: root.animateSelection; NumberAnimation { duration: 150 } }
        endPoint: Qt.point(54, endY)
        offset: linkDrop.containsValidDrag ? 25 : 26
        radius: 6
    }
    BranchItem {
        objectName: "hoveredLine"
        visible: root.hoveredBranch >= 0 && root.hoveredBranch !== root.selectedIndex()
        anchors.fill: parent
        borderColor: root.lineColour
        borderWidth: 3
        borderDashPattern: "6,4"
        startPoint: selectedLine.startPoint
        endPoint: Qt.point(54, root.branchCentre(Math.max(0, root.hoveredBranch)))
        offset: selectedLine.offset
        radius: 6
    }
    // The IOs' connection points: "spreading" and "branch" on the left, a branch's on the right of
    // its row.
    IOConnectionPoint { id: spreadingPoint; instance: root.instance; io: root.spreading; zoom: root.zoom
                        forceContainsValidDragFeedback: linkDrop.containsDrag }
    IOConnectionPoint { instance: root.instance; io: root.controller ? root.controller.branchInput : null; zoom: root.zoom }
    Repeater {
        model: root.controller ? root.controller.outputs : null
        delegate: IOConnectionPoint {
            required property var model
            instance: root.instance; io: model.qtObject; zoom: root.zoom
        }
    }
    Text {
        objectName: "branchInputName"
        x: 14; y: root.height - 27; width: root.shownWidth - 20; height: 22
        text: root.controller && root.controller.branchInput ? root.controller.branchInput.name : "branch"
        color: SystemViewTheme.palette.ioTextColor
        font.family: "Asap Condensed"; font.pixelSize: 16
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
