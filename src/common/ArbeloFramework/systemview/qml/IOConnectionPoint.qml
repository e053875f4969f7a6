import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.SystemView

// The connection point of an IO: its port drawn in the colour of the IO's value type (`pointColor`),
// a dot, or for a trigger the diamond the painted looks draw (filled in the trigger colour while it
// has links, hollow otherwise); the point takes the pointer and shows the link being drawn and the
// drop feedback. A look that paints the port itself (the painted look of a class instance or of a
// tool drawn the default way) switches the drawing off (`pointVisible`).
BaseConnectionPoint {
    id: root
    // The view's zoom, as the item placing the point hands it (a tool's look that scales what it
    // draws of the point with the view reads it here).
    property real zoom: 1
    // The colour of the IO's value type.
    readonly property color pointColor: SystemViewTheme.ioColor(io ? io.resolvedValueType : 0, SystemViewTheme.palette)
    // Whether the point draws its port.
    property bool pointVisible: true
    readonly property bool _isTrigger: !!root.io && root.io.isTrigger === true
    readonly property bool _linked: !!root.io && root.io.hasLinks === true

    Rectangle {
        objectName: "ioPoint"
        visible: root.pointVisible && !root._isTrigger
        anchors.centerIn: parent
        width: SystemViewTheme.ioVisualWidth
        height: SystemViewTheme.ioVisualHeight
        radius: SystemViewTheme.ioVisualRadius
        antialiasing: true
        color: root.pointColor
    }
    // The trigger's diamond, 14 x 16 as the painted looks draw it; unlinked, hollow inside a grey
    // outline of 1.5 laid across its edges (the outer diamond 0.75 beyond them, the inner one 0.75
    // within).
    readonly property real _edgeDistance: SystemViewTheme.triggerVisualWidth * SystemViewTheme.triggerVisualHeigth / 2
                                          / Math.sqrt(Math.pow(SystemViewTheme.triggerVisualWidth, 2)
                                                      + Math.pow(SystemViewTheme.triggerVisualHeigth, 2))
    Lozenge {
        objectName: "triggerPoint"
        readonly property real grown: root._linked ? 1 : 1 + 0.75 / root._edgeDistance
        visible: root.pointVisible && root._isTrigger
        anchors.centerIn: parent
        width: SystemViewTheme.triggerVisualWidth * grown
        height: SystemViewTheme.triggerVisualHeigth * grown
        color: root._linked ? SystemViewTheme.palette.ioTrigger : SystemViewTheme.grey5
        Lozenge {
            readonly property real shrunk: 1 - 0.75 / root._edgeDistance
            visible: !root._linked
            anchors.centerIn: parent
            width: SystemViewTheme.triggerVisualWidth * shrunk
            height: SystemViewTheme.triggerVisualHeigth * shrunk
            color: SystemViewTheme.palette.triggerHollowedColor
        }
    }
}
