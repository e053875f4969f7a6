import QtQuick
import Arbelo.SystemView

// One link: a two-stroke cubic Bezier curve that follows the link's ends (one item, no binding:
// see SystemViewLinkGeometry). It lies in a SystemViewLinkLayer, which hands it the coordinate
// system, the palette, the sampling scale and whether links are shown. A click on the curve
// switches its selection (with Control: added to the selection), a double click selects its chain
// (elsewhere presses go to what lies below).
SystemViewLinkGeometry {
    objectName: "link"
    strokeWidth: 3
    outerStrokeWidth: 1
    // As few segments as keep the band within a fifth of a pixel of the curve on screen,
    // placed where it turns, at most one per 6 pixels and 128 in all: smooth at any zoom,
    // cheap to rebuild while an end moves, few for a view of many links seen from far out.
    triangulationNumberOfPixelsPerSegment: 6
    triangulationMaximumNumberOfSegments: 128
}
