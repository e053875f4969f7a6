import QtQuick
import Arbelo.SystemView

// The round connection point of an IO (the instance paints the dot; the point takes the pointer
// and shows the link being drawn and the drop feedback).
BaseConnectionPoint {
    // The view's zoom, as the item placing the point hands it (a tool's look that scales what it
    // draws of the point with the view reads it here).
    property real zoom: 1
    // The colour of the IO's value type, for a look that draws the point's dot itself.
    readonly property color pointColor: SystemViewTheme.ioColor(io ? io.resolvedValueType : 0, SystemViewTheme.palette)
}
