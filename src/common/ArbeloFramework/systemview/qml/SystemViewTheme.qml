pragma Singleton
import QtQuick
import Arbelo.SystemView.impl

// The theme of system views: the two palettes and the constants of the workspace.
QtObject {
    readonly property real contentMinimumZoom: 0.49
    readonly property real headerMinimumZoom: 0.49
    readonly property real groupInstanceMaximumZoom: 64

    readonly property SystemViewThemePalette darkPalette: SystemViewThemePalette {}
    readonly property SystemViewThemePalette lightPalette: SystemViewThemePalette { isDark: false }
    // The palette the live view paints with.
    property SystemViewThemePalette palette: darkPalette

    readonly property color backgroundColor: palette.windowColor
    readonly property color gridPointColor: "#6d6f78"
    readonly property int gridPointSize: 2
    readonly property real gridSpacing: 40
    readonly property color selectionColor: "#f39200"
    readonly property color rubberBandColor: "#33f39200"
    readonly property color linkOutlineColor: "#1c1d26"
}
