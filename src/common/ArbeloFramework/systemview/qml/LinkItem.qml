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
        // Far out, a curve 3 units wide would be thinner than a pixel on screen and break up into
        // dashes: it keeps the square root of 2 pixels (a pixel at any zoom down to the step below
        // the content's), in its own colour, without its outline.
        readonly property bool thin: 5 * root.scaleOnScreen < 1.5
        visible: root.link !== null && geometry.hasGeometry
        firstPoint: geometry.sourcePoint
        firstControlPoint: geometry.sourceControlPoint
        secondControlPoint: geometry.destinationControlPoint
        secondPoint: geometry.destinationPoint
        strokeWidth: curve.thin ? 1.4142135623730951 / root.scaleOnScreen : 3
        outerStrokeWidth: curve.thin ? 0 : 1
        triangulationNumberOfPixelsPerSegment: 6
        triangulationMaximumNumberOfSegments: 128
        hitTestAreaMargin: 3
        useAdvancedContains: true
        stroke: {
            var link = root.link
            if (link && link.isSelected)
                return SystemViewTheme.palette.linkSelectionColor
            var io = link ? link.sourceIO : null
            return SystemViewTheme.linkColor(io ? io.resolvedValueType : 0, link ? link.isHighlighted === true : false,
                                             SystemViewTheme.palette)
        }
        outerStroke: SystemViewTheme.linkOutlineColor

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
