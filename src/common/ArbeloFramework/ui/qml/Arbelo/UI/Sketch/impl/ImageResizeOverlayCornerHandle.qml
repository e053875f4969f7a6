import QtQuick
import RuvideviArbelo.UI 1.0

// A corner handle of the image resize overlay: reports each drag move in scene coordinates.
Rectangle {
    id: root
    antialiasing: UISettings.antialiasing

    property bool active: true
    property bool isTopLeftOrBottomRight: true
    readonly property alias pressed: handle.pressed

    signal deltaDrag(real sceneDx, real sceneDy)

    width: 8
    height: 8
    color: ArbeloTheme.white
    border.color: ArbeloTheme.orange2
    border.width: 1
    visible: active

    DragCorner {
        id: handle
        objectName: "handle"
        anchors.fill: parent
        anchors.margins: -3
        enabled: root.active
        isTopLeftOrBottomRight: root.isTopLeftOrBottomRight
        doubleTapEnabled: false
        onDeltaDrag: (dx, dy) => root.deltaDrag(dx, dy)
    }
}
