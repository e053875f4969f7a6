import QtQuick
import ZkQuick
import Arbelo.SystemView

// One link: a two-stroke cubic Bezier curve whose points come from a SystemViewLinkGeometry. A
// click on the curve switches its selection (with Control: added to the selection), a double click
// selects its chain. Links are drawn while the manager's showLinks is set.
Item {
    id: root
    required property var link
    property var coordinateSystemInstance: null
    property Item coordinateSystemItem: null
    property bool front: false
    // How much a unit of the link measures on screen, in steps (see the curve's segments below).
    property real triangulationScale: 1

    readonly property alias geometry: geometry
    // The link's colour: the selection colour while selected, else that of the value type its
    // source carries, brighter while the link is highlighted.
    readonly property color linkColor: {
        var io = root.link ? root.link.sourceIO : null
        if (root.link && root.link.isSelected)
            return SystemViewTheme.palette.linkSelectionColor
        return SystemViewTheme.linkColor(io ? io.resolvedValueType : 0, root.link ? root.link.isHighlighted === true : false,
                                         SystemViewTheme.palette)
    }

    objectName: "link"
    // Links of the view's first level far from the visible scene are not drawn.
    visible: {
        if (!SystemViewManager.showLinks)
            return false
        if (!root.isRootLevel)
            return true
        var area = SystemViewManager.sceneCullArea
        if (area.width <= 0 || area.height <= 0)
            return true
        var s = geometry.sourcePoint, d = geometry.destinationPoint
        return Math.max(s.x, d.x) > area.x && Math.min(s.x, d.x) < area.x + area.width
               && Math.max(s.y, d.y) > area.y && Math.min(s.y, d.y) < area.y + area.height
    }
    property bool isRootLevel: false

    SystemViewLinkGeometry {
        id: geometry
        // The item the rubber band asks whether the curve lies in its area.
        ZkObjectAssociation.associatedObject: root.link
        link: root.link
        coordinateSystemInstance: root.coordinateSystemInstance
        coordinateSystemItem: root.coordinateSystemItem
        // (It takes the presses on the curve: elsewhere they go to what lies below.)
        onCurvePressed: function (modifiers) {
            SystemViewManager.switchLinkSelection(root.link, (modifiers & Qt.ControlModifier) !== 0)
        }
        onCurveDoubleClicked: function (modifiers) {
            SystemViewManager.selectLinkChain(root.link, (modifiers & Qt.ControlModifier) !== 0)
        }
    }

    ZkTwoStrokesCubicBezierCurve {
        objectName: "linkCurve"
        visible: geometry.hasGeometry
        firstPoint: geometry.sourcePoint
        firstControlPoint: geometry.sourceControlPoint
        secondControlPoint: geometry.destinationControlPoint
        secondPoint: geometry.destinationPoint
        strokeWidth: 3
        outerStrokeWidth: 1
        // As few segments as keep the band within a fifth of a pixel of the curve on screen,
        // placed where it turns, at most one per 6 pixels and 128 in all: smooth at any zoom,
        // cheap to rebuild while an end moves, few for a view of many links seen from far out.
        triangulationNumberOfPixelsPerSegment: 6
        triangulationMaximumNumberOfSegments: 128
        triangulationScale: root.triangulationScale
        stroke: root.linkColor
        outerStroke: SystemViewTheme.linkOutlineColor
    }
}
