pragma Singleton
import QtQuick
import RuvideviArbelo 1.0

// The editor's palette, text fonts, font roles and metrics.
QtObject {
    id: theme

    // Palette
    readonly property color grey1: "#e4e4e4"
    readonly property color grey2: "#d8d8d8"
    readonly property color grey3: "#c7c7c8"
    readonly property color grey4: "#9f9f9f"
    readonly property color grey5: "#787d86"
    readonly property color grey6: "#4e5156"
    readonly property color grey7: "#373940"
    readonly property color grey8: "#212431"
    readonly property color grey9: "#1c1d26"
    readonly property color grey10: "#121212"
    readonly property color orange1: "#f7b942"
    readonly property color orange2: "#f39200"
    readonly property color orange3: "#da8200"
    readonly property color orange4: "#b46b00"
    readonly property color blue: "#14A2B8"
    readonly property color white: "#ffffff"
    readonly property color transparent: "transparent"
    readonly property color swatch2a2a2a: "#2a2a2a"
    readonly property color swatch606368: "#606368"

    // Value types
    readonly property color colortypeBool: "#ecb52e"
    readonly property color colortypeBoolDark: "#936f20"
    readonly property color colortypeData: "#e33e36"
    readonly property color colortypeDataDark: "#672b28"
    readonly property color colortypeImpulsion: "#854d97"
    readonly property color colortypeImpulsionDark: "#483059"
    readonly property color colortypeString: "#00ae8b"
    readonly property color colortypeStringDark: "#1e564f"

    // Roles
    readonly property color ombcolorBackground: grey9
    readonly property color ombcolorDisconnected: grey6
    readonly property color ombcolorError: "#ff0000"
    readonly property color ombcolorOrange1: orange2
    readonly property color ombcolorOrange1Over: orange3
    readonly property color ombcolorOrange1Pressed: orange4
    readonly property color ombcolorOrange2: orange1
    readonly property color ombcolorOver: "#c7c7c8"
    readonly property color ombcolorPressed: grey4
    readonly property color ombcolorSelected: white
    readonly property color ombcolorTextEdited: "#2a2a2a"
    readonly property color ombcolorTool: grey5
    readonly property color ombcolorValid: "#93c020"
    readonly property color inspectorBackground: grey2
    readonly property color inspectorFieldNormal: grey1
    readonly property color listBackground: grey7
    readonly property color listOver: grey8
    readonly property color listPressed: grey10
    readonly property color listTextNormal: grey3
    readonly property color defaultTextColor: ombcolorTextEdited
    readonly property color focusedTextColor: ombcolorTextEdited
    readonly property color disabledTextColor: ombcolorTextEdited
    readonly property color placeholderTextColor: grey6
    readonly property color primaryText: grey3
    readonly property color secondaryText: ombcolorTextEdited
    readonly property color valid: ombcolorValid
    readonly property color error: ombcolorError

    // Log levels
    readonly property color logTrace: "#ADD8E6"
    readonly property color logDebug: "#00FFFF"
    readonly property color logInfo: "#00FF00"
    readonly property color logWarning: "#FFFF00"
    readonly property color logError: "#FF0000"
    readonly property color logFatal: "#FF00FF"

    // Font roles
    readonly property font defaultTextFont: Qt.font({ family: "Asap", pixelSize: 14, weight: Font.Bold, styleName: "Bold" })
    readonly property font labelTextFont: Qt.font({ family: "Asap", pixelSize: 14, weight: Font.Medium, styleName: "Medium" })
    readonly property font placeholderTextFont: Qt.font({ family: "Asap", pixelSize: 14, weight: Font.Medium, italic: true, styleName: "Medium Italic" })
    readonly property font regularTextFont: Qt.font({ family: "Asap", pixelSize: 14, weight: Font.Normal, styleName: "Regular" })
    readonly property font header3Font: Qt.font({ family: "Asap", pixelSize: 16, weight: Font.DemiBold, styleName: "SemiBold" })
    readonly property font header2Font: Qt.font({ family: "Asap", pixelSize: 20, weight: Font.DemiBold, styleName: "SemiBold" })
    readonly property font headerCondensedBoldFont: Qt.font({ family: "Asap Condensed", pixelSize: 20, weight: Font.Bold, styleName: "Bold" })
    readonly property font headerCondensedDemiBoldFont: Qt.font({ family: "Asap Condensed", pixelSize: 30, weight: Font.DemiBold, styleName: "SemiBold" })
    readonly property font header1Font: Qt.font({ family: "Asap", pixelSize: 32, weight: Font.DemiBold, styleName: "SemiBold" })
    readonly property font smallButtonFont: Qt.font({ family: "Asap", pixelSize: 11, weight: Font.Bold, styleName: "Bold" })
    readonly property font smallHeaderFont: Qt.font({ family: "Asap", pixelSize: 12, weight: Font.Bold, styleName: "Bold" })
    readonly property font bigButtonFont: Qt.font({ family: "Asap", pixelSize: 16, weight: Font.Bold, styleName: "Bold", capitalization: Font.AllUppercase })
    readonly property font popupFont: Qt.font({ family: "Asap", pixelSize: 18, weight: Font.Bold, styleName: "Bold" })
    readonly property font dataFont: Qt.font({ family: "JetBrains Mono", pixelSize: 12, weight: Font.Medium, styleName: "Medium" })
    readonly property font dataSecondaryFont: Qt.font({ family: "JetBrains Mono", pixelSize: 12, weight: Font.Bold, styleName: "Bold" })
    readonly property font hyperlinkFont: Qt.font({ family: "Asap", pixelSize: 14, weight: Font.Bold, styleName: "Bold", underline: true })

    // Metrics
    readonly property int platformViewGridPointSize: 2
    readonly property int platformViewGridPointSpacing: 40
    readonly property color platformViewGridPointColor: "#6D6F78"
    readonly property int radius: 5
    readonly property int dragHanlderThickness: 4
    readonly property real opacityDisabled: 0.5
    readonly property QtObject spacers: QtObject {
        readonly property int xxs: 4
        readonly property int xs: 8
        readonly property int s: 16
        readonly property int m: 24
        readonly property int l: 32
        readonly property int xl: 56
    }
    readonly property QtObject motion: QtObject {
        readonly property QtObject duration: QtObject {
            readonly property int slow: 250
            readonly property int medium: 150
            readonly property int fast: 100
        }
    }

    // Forces the creation of the singleton.
    function load() {}

    function colorWithAlpha(color, alpha) {
        const c = Qt.lighter(color, 1.0)
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    function unit(n) {
        return 8 * n
    }

    function ioValueTypeColor(type) {
        switch (type) {
        case IOValueType.INTEGER:
        case IOValueType.DOUBLE:
        case IOValueType.BOOL:
            return colortypeBool
        case IOValueType.STRING:
            return colortypeString
        case IOValueType.IMPULSION:
            return colortypeImpulsion
        case IOValueType.DATA:
            return colortypeData
        default:
            return ombcolorBackground
        }
    }

    function ioLinkColor(type, condition) {
        const bright = condition === true
        switch (type) {
        case IOValueType.INTEGER:
        case IOValueType.DOUBLE:
        case IOValueType.BOOL:
            return bright ? colortypeBool : colortypeBoolDark
        case IOValueType.STRING:
            return bright ? colortypeString : colortypeStringDark
        case IOValueType.IMPULSION:
            return bright ? colortypeImpulsion : colortypeImpulsionDark
        case IOValueType.DATA:
            return bright ? colortypeData : colortypeDataDark
        default:
            return ombcolorDisconnected
        }
    }

    // Log levels: TRACE 0, DEBUG 1, INFO 2, WARN 3, ERROR 4, FATAL 5.
    function logTWrapperColor(level) {
        switch (level) {
        case 0: return logTrace
        case 1: return logDebug
        case 2: return logInfo
        case 3: return logWarning
        case 4: return logError
        case 5: return logFatal
        default: return white
        }
    }
}
