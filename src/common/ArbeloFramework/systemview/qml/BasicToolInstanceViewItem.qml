import QtQuick
import Arbelo.SystemView

// The base look of a tool instance: a rounded fill with a border that lights up while hovered and
// takes the selection colour while selected. A tool's own view derives from it (through
// ToolInstanceViewItem, which frames that body with brackets, or directly for a look of its own
// shape, which draws the body from `color`, `cornerRadius` and the border properties); a tool drawn
// on the view's background shows its body only while `backgroundVisible` (hovered or selected, say).
BaseToolInstanceViewRootItem {
    id: root
    // The body's fill (the theme's tool fill, laid on the window's colour: opaque) and corners.
    property color color: Qt.tint(SystemViewTheme.palette.windowColor, SystemViewTheme.palette.toolDefaultFillColor)
    property alias fillColor: root.color
    property real cornerRadius: 5
    // The body's border.
    property bool borderVisible: true
    property real borderWidth: root.selected ? 2 : 1
    property color borderColor: root.selected ? SystemViewTheme.palette.toolSelectedBorderColor
                              : root.hovered ? SystemViewTheme.palette.toolHoveredBorderColor
                              : SystemViewTheme.palette.toolDefaultBorderColor
    property bool backgroundVisible: true
    // Whether this item draws the body as its rounded rectangle: a look that draws it in a frame of
    // its own (ToolInstanceViewItem's brackets) turns it off.
    property bool drawsBody: true

    Rectangle {
        id: body
        objectName: root.drawsBody ? "toolBackground" : ""
        anchors.fill: parent
        visible: root.backgroundVisible && root.drawsBody
        radius: root.cornerRadius
        color: root.color
        border.width: root.borderVisible ? root.borderWidth : 0
        border.color: root.borderColor
    }
}
