pragma Singleton
import QtQuick
import Arbelo.SystemView.impl

// The theme of system views: the dark and the light palette, and the constants of the workspace.
// Colours that follow others are bound to them. A colour a palette does not set stays invalid
// (the dark palette draws no class border, the light one has no grey for unzoomed running agents).
QtObject {
    readonly property real contentMinimumZoom: 0.49
    readonly property real headerMinimumZoom: 0.49
    readonly property real groupInstanceMaximumZoom: 64
    // No colour (a colour property without value is invalid).
    property color noColor

    readonly property SystemViewThemePalette darkPalette: SystemViewThemePalette {
        isDark: true
        windowColor: "#1c1d26"
        grey: "#e4e4e4"
        yellow: "#fff950"
        cyan: "#0fd0f4"
        orange: "#f39200"
        pink: "#ff76c8"
        green: "#05d4b1"
        blue: "#668bff"
        red: "#ff7c76"
        darkGrey: "#1c1d26"
        textColor: "#ffffff"
        activeTextColor: "#373940"
        ioNumeric: "#f39200"
        ioString: "#00ae8b"
        ioImpulsion: "#f7de42"
        ioData: "#e33e36"
        ioUnknown: "#787d86"
        ioTextColor: textColor
        missingIoTextColor: "#787d86"
        toolIoTextColor: ioTextColor
        missingToolIoTextColor: missingIoTextColor
        ioCheckColor: "#1c1d26"
        ioAcceptDropFeedbackColor: "#ffffff"
        ioTrigger: "#ffffff"
        triggerOnColor: "#373940"
        triggerHollowedColor: "#1c1d26"
        collapsedIOsFeedbackColor: "#ffffff"
        classFillOpacityAtFirstLevel: 0.08
        classFillOpacityAtOtherLevels: 0.15
        classDefaultHeaderOpacity: 0.2
        classAgentOnHeaderColor: "#ffffff"
        classBorderVisible: false
        classBorderColor: noColor
        classAgentOnShadowOpacity: 0.5
        unzoomedAgentOnFeedbackColor: "#ffffff"
        unzoomedContainsOnAgentsFeedbackOpacity: 1.0
        unzoomedContainsOnAgentsFeedbackGreyColor: "#c7c7c8"
        activeSimulationGradientFeedbackColor: "#ffffff"
        toolGhostFillColor: Qt.rgba(0x1c / 255, 0x1d / 255, 0x26 / 255, 0.1)
        toolDefaultFillColor: "#373940"
        toolDefaultBorderColor: "#787d86"
        toolHoveredBorderColor: "#787d86"
        toolSelectedBorderColor: selectionColor
        linkSelectionColor: selectionColor
        linkNumericDefaultColor: "#bb680c"
        linkStringDefaultColor: "#238164"
        linkImpulsionDefaultColor: "#c1ad30"
        linkDataDefaultColor: "#ac2527"
        linkTriggerDefaultColor: "#909295"
        linkUnknownDefaultColor: "#4e5156"
        linkNumericHighlightedColor: "#ffbd00"
        linkStringHighlightedColor: "#00e1b4"
        linkImpulsionHighlightedColor: "#ffff2b"
        linkDataHighlightedColor: "#ff1e13"
        linkTriggerHighlightedColor: "#ffffff"
        linkUnknownHighlightedColor: "#1c1d26"
        selectionColor: "#ffffff"
        overlayIconColor: "#ffffff"
    }
    readonly property SystemViewThemePalette lightPalette: SystemViewThemePalette {
        isDark: false
        windowColor: "#ffffff"
        grey: "#787d86"
        yellow: "#fdae0a"
        cyan: "#148bc3"
        orange: "#fd6122"
        pink: "#b50086"
        green: "#168929"
        blue: "#173098"
        red: "#dd0026"
        darkGrey: "#1c1d26"
        textColor: "#373940"
        activeTextColor: "#ffffff"
        ioNumeric: "#f39200"
        ioString: "#00ae8b"
        ioImpulsion: "#f7de42"
        ioData: "#e33e36"
        ioUnknown: "#787d86"
        ioTextColor: "#1c1d26"
        missingIoTextColor: "#9f9f9f"
        toolIoTextColor: ioTextColor
        missingToolIoTextColor: "#787d86"
        ioCheckColor: "#ffffff"
        ioAcceptDropFeedbackColor: "#373940"
        ioTrigger: "#373940"
        triggerOnColor: "#c7c7c8"
        triggerHollowedColor: "#ffffff"
        collapsedIOsFeedbackColor: "#ffffff"
        classFillOpacityAtFirstLevel: 0.1
        classFillOpacityAtOtherLevels: 0.1
        classDefaultHeaderOpacity: 0.2
        classAgentOnHeaderColor: "#000000"
        classBorderVisible: true
        classBorderColor: "#c7c7c8"
        classAgentOnShadowOpacity: 0.5
        unzoomedAgentOnFeedbackColor: "#000000"
        unzoomedContainsOnAgentsFeedbackOpacity: 1.0
        unzoomedContainsOnAgentsFeedbackGreyColor: noColor
        activeSimulationGradientFeedbackColor: "#373940"
        toolGhostFillColor: Qt.rgba(0x1c / 255, 0x1d / 255, 0x26 / 255, 0.03)
        toolDefaultFillColor: Qt.rgba(0x1c / 255, 0x1d / 255, 0x26 / 255, 0.1)
        toolDefaultBorderColor: "#787d86"
        toolHoveredBorderColor: "#787d86"
        toolSelectedBorderColor: selectionColor
        linkSelectionColor: selectionColor
        linkNumericDefaultColor: "#bb680c"
        linkStringDefaultColor: "#238164"
        linkImpulsionDefaultColor: "#c1ad30"
        linkDataDefaultColor: "#ac2527"
        linkTriggerDefaultColor: "#c7c7c8"
        linkUnknownDefaultColor: "#4e5156"
        linkNumericHighlightedColor: "#ffbd00"
        linkStringHighlightedColor: "#00e1b4"
        linkImpulsionHighlightedColor: "#ffff2b"
        linkDataHighlightedColor: "#ff1e13"
        linkTriggerHighlightedColor: "#373940"
        linkUnknownHighlightedColor: "#1c1d26"
        selectionColor: "#373940"
        overlayIconColor: "#373940"
    }
    // The palette the live view paints with: the dark one unless the application asks for light.
    property bool useDarkTheme: true
    readonly property SystemViewThemePalette palette: useDarkTheme ? darkPalette : lightPalette

    readonly property color backgroundColor: palette.windowColor
    readonly property color gridPointColor: "#6d6f78"
    readonly property int gridPointSize: 2
    readonly property real gridSpacing: 40
    readonly property color selectionColor: "#f39200"
    readonly property color rubberBandColor: "#33f39200"
    readonly property color linkOutlineColor: "#1c1d26"

    // The element colour of a document colour, always from the dark palette.
    function rawColor(color) {
        return darkPalette.rawColor(color)
    }
}
