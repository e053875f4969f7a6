import QtQuick
import ZkQuick
import RuvideviArbelo.UI
import Arbelo.SystemView

// One link: a two-stroke cubic Bezier curve whose points come from its SystemViewLinkGeometry,
// which takes its ends from the connection points that the object association registry names
// for the link's IOs. The curve is drawn while the geometry has its points, in the colour of the
// value type the link's source carries (brighter while the link is highlighted), in the
// selection's colour while it is selected. A press on the curve switches the link's selection
// (with Control: added to the selection), a double click selects its chain; elsewhere presses go
// to what lies below.
Item {
    id: root
    property var link: null
    // The group whose content holds the link, and the item that shows that content.
    property var coordinateSystemInstance: null
    property Item coordinateSystemItem: null
    // How many pixels a unit of the content measures on screen, in steps (the content gives it).
    property real scaleOnScreen: 1

    readonly property alias geometry: geometry
    readonly property alias curve: curve

    objectName: "link"

    SystemViewLinkGeometry {
        id: geometry
        link: root.link
        coordinateSystemInstance: root.coordinateSystemInstance
        coordinateSystemItem: root.coordinateSystemItem
        sourceItem: sourceQuery.item
        destinationItem: destinationQuery.item
    }

    TwoStrokesCubicBezierCurve {
        id: curve
        objectName: "linkCurve"
        // The item the rubber band asks whether the curve lies in its area.
        ZkObjectAssociation.associatedObject: root.link
        // The link's own colour: the selection's while selected, else that of the value type its
        // source carries, brighter while highlighted.
        readonly property color linkColor: {
            var link = root.link
            if (link && link.isSelected)
                return SystemViewTheme.palette.linkSelectionColor
            var io = link ? link.sourceIO : null
            return SystemViewTheme.linkColor(io ? io.resolvedValueType : 0, link ? link.isHighlighted === true : false,
                                             SystemViewTheme.palette)
        }
        // Far out (under a pixel and a half across on screen), the stroke and its outline would be
        // thinner than a pixel and break up into dashes: the curve is one band of their colours'
        // mean, at least the square root of 2 pixels wide (a pixel at any zoom down to the step
        // below the content's), holding as much of each colour as the two strokes and the
        // stroke's antialiased edge would.
        readonly property bool thin: 5 * root.scaleOnScreen < 1.5
        // (the ink across: the stroke with its antialiased edge, 3 + 0.77, and the outline, 2)
        readonly property real bandWidth: Math.max(5.77, 1.4142135623730951 / root.scaleOnScreen)
        function bandColor(stroke, outline) {
            var s = 3.77 * stroke.a, o = 2 * outline.a
            var ink = s + o
            if (ink <= 0)
                return Qt.rgba(0, 0, 0, 0)
            return Qt.rgba((s * stroke.r + o * outline.r) / ink, (s * stroke.g + o * outline.g) / ink,
                           (s * stroke.b + o * outline.b) / ink, Math.min(1, ink / curve.bandWidth))
        }
        visible: root.link !== null && geometry.hasGeometry
        firstPoint: geometry.sourcePoint
        firstControlPoint: geometry.sourceControlPoint
        secondControlPoint: geometry.destinationControlPoint
        secondPoint: geometry.destinationPoint
        strokeWidth: curve.thin ? curve.bandWidth : 3
        outerStrokeWidth: curve.thin ? 0 : 1
        triangulationNumberOfPixelsPerSegment: 6
        triangulationMaximumNumberOfSegments: 128
        hitTestAreaMargin: 3
        useAdvancedContains: true
        stroke: curve.thin ? curve.bandColor(curve.linkColor, SystemViewTheme.grey9) : curve.linkColor
        outerStroke: SystemViewTheme.grey9

        MouseArea {
            anchors.fill: parent
            enabled: curve.visible
            // Presses away from the curve go to what lies below.
            onPressed: function (mouse) {
                if (!curve.contains(Qt.point(mouse.x, mouse.y))) {
                    mouse.accepted = false
                    return
                }
                SystemViewManager.switchLinkSelection(root.link, (mouse.modifiers & Qt.ControlModifier) !== 0)
            }
            onDoubleClicked: function (mouse) {
                if (curve.contains(Qt.point(mouse.x, mouse.y)))
                    SystemViewManager.selectLinkChain(root.link, (mouse.modifiers & Qt.ControlModifier) !== 0)
            }
        }
    }

    // (Declared last, they are complete before the geometry, which then starts from the items.)
    ZkObjectAssociationQuery {
        id: sourceQuery
        requiredObject: root.link ? root.link.sourceIO : null
    }
    ZkObjectAssociationQuery {
        id: destinationQuery
        requiredObject: root.link ? root.link.destinationIO : null
    }
}
