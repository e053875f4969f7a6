pragma Singleton
import QtQuick
import Arbelo.SystemView.impl
import RuvideviArbelo
import RuvideviArbelo.UI

// The theme of system views: the dark and the light palette, and the constants of the workspace.
// Colours that follow others are bound to them. A colour a palette does not set stays invalid
// (the dark palette draws no class border, the light one has no grey for unzoomed running agents).
QtObject {
    readonly property real contentMinimumZoom: 0.49
    readonly property real headerMinimumZoom: 0.49
    readonly property real groupInstanceMaximumZoom: 64
    // IO names are shown between these zooms.
    readonly property real ioLabelMinimumZoom: 0.49
    readonly property real ioLabelMaximumZoom: 4
    // The sizes of trigger and IO points (the diameter of an IO point is twice its radius).
    readonly property real triggerVisualWidth: 14
    readonly property real triggerVisualHeigth: 16
    readonly property real ioItemHeight: 22
    readonly property real ioVisualRadius: 6
    readonly property real ioVisualFeedbackRadius: 8
    readonly property real ioVisualWidth: 2 * ioVisualRadius
    readonly property real ioVisualHeight: 2 * ioVisualRadius

    // Colours shared by both themes.
    readonly property color white: "#ffffff"
    readonly property color black: "#000000"
    readonly property color grey0: "#f8f8f8"
    readonly property color grey1: "#e4e4e4"
    readonly property color grey2: "#d8d8d8"
    readonly property color grey3: "#c7c7c8"
    readonly property color grey4: "#9f9f9f"
    readonly property color grey5: "#787d86"
    readonly property color grey6: "#4e5156"
    readonly property color grey7: "#373940"
    readonly property color grey8: "#212431"
    readonly property color grey9: "#1c1d26"
    readonly property color ioNumeric: "#f39200"
    readonly property color ioString: "#00ae8b"
    readonly property color ioImpulsion: "#f7de42"
    readonly property color ioData: "#e33e36"
    readonly property color ioUnknown: grey5
    readonly property color ioTrigger: palette ? palette.ioTrigger : white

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
    // The application's theme: the dark palette for the dark theme, the light one otherwise.
    property int theme: UISettings.theme
    readonly property SystemViewThemePalette palette: theme === ApplicationTheme.DARK ? darkPalette : lightPalette
    readonly property bool isDark: palette !== null && palette.isDark

    // The functions below take a last argument they ignore: QML passes the current palette there
    // so that a binding calling them is evaluated again when the theme changes.

    // The element colour of a document colour, always from the dark palette.
    function rawColor(color, extraQmlFlag) {
        return darkPalette.rawColor(color)
    }
    // The colour of one part (SystemDocumentColorUsage) of an instance in a document colour.
    function instanceColorFor(instanceIsAtFirstLevel, color, usage, extraQmlFlag) {
        return palette.instanceColorFor(instanceIsAtFirstLevel, color, usage)
    }
    function colorWithOpacity(color, opacity, extraQmlFlag) {
        return palette.colorWithOpacity(color, opacity)
    }
    // The document colour at that opacity over the window's colour, as an opaque colour.
    function alphaCompositingWithBackground(color, opacity, extraQmlFlag) {
        return palette.alphaCompositingWithBackground(color, opacity)
    }
    // The colour of an IO point of a value type (IOValueType: trigger -3, the wildcards -2 and -1,
    // unknown 0, integer 1, double 2, string 3, bool 4, impulsion 5, data 6).
    function ioColor(valueType, extraQmlFlag) {
        switch (valueType) {
        case 1: case 2: case 4: return palette.ioNumeric
        case 3: return palette.ioString
        case 5: return palette.ioImpulsion
        case 6: return palette.ioData
        case -3: return palette.ioTrigger
        default: return palette.ioUnknown
        }
    }
    // The colour of a link carrying a value type, highlighted or not.
    function linkColor(valueType, highlighted, extraQmlFlag) {
        switch (valueType) {
        case 1: case 2: case 4:
            return highlighted ? palette.linkNumericHighlightedColor : palette.linkNumericDefaultColor
        case 3: return highlighted ? palette.linkStringHighlightedColor : palette.linkStringDefaultColor
        case 5: return highlighted ? palette.linkImpulsionHighlightedColor : palette.linkImpulsionDefaultColor
        case 6: return highlighted ? palette.linkDataHighlightedColor : palette.linkDataDefaultColor
        case -3: return highlighted ? palette.linkTriggerHighlightedColor : palette.linkTriggerDefaultColor
        default: return highlighted ? palette.linkUnknownHighlightedColor : palette.linkUnknownDefaultColor
        }
    }
}
