// The theme of the design-generated components: the design's colour swatches and text styles,
// then a hand-written section (short colour names, rich-text palettes, metrics, durations).
pragma Singleton
import QtQuick
import ZkSketchQuick 1.0

QtObject {
    id: root

    // Colour swatches of the design. Equal values stay separate names; the missingSwatch
    // tokens are colours the design used without a library swatch.
    readonly property color mainWindowColor: "#FFFFFF"
    readonly property color artboardPurple: "#3700ff"
    readonly property color bGhelp: "#3700ff"
    readonly property color ombColorErrorOmb: "#ff0000"
    readonly property color ombColorOrangeOmb: "#f39200"
    readonly property color ombColorOrangeOmbLight: "#f7b942"
    readonly property color ombColorValidOmb: "#93c020"
    readonly property color ombColorWhite: "#ffffff"
    readonly property color ombColorWhiteI1: "#ffffff"
    readonly property color ombGreyGrey0LightPopupBackground: "#f8f8f8"
    readonly property color ombGreyGrey0LightPopupBackgroundI1: "#f8f8f8"
    readonly property color ombGreyGrey1TextfieldBkg: "#e4e4e4"
    readonly property color ombGreyGrey10: "#121212"
    readonly property color ombGreyGrey10DarkEditedPressed: "#2a2a2a"
    readonly property color ombGreyGrey2: "#d8d8d8"
    readonly property color ombGreyGrey2InspectorBkg: "#d8d8d8"
    readonly property color ombGreyGrey3InspectorHover: "#c7c7c8"
    readonly property color ombGreyGrey4: "#9f9f9f"
    readonly property color ombGreyGrey4I1: "#9f9f9f"
    readonly property color ombGreyGrey4InspectorPressed: "#9f9f9f"
    readonly property color ombGreyGrey5: "#787d86"
    readonly property color ombGreyGrey5Tool: "#787d86"
    readonly property color ombGreyGrey6: "#4e5156"
    readonly property color ombGreyGrey6Disconnected: "#4e5156"
    readonly property color ombGreyGrey7: "#373940"
    readonly property color ombGreyGrey7Dark1Bkg: "#373940"
    readonly property color ombGreyGrey7bisDark1Bkg2: "#2e3037"
    readonly property color ombGreyGrey8DarkBkgOver: "#212431"
    readonly property color ombGreyGrey9: "#1c1d26"
    readonly property color ombGreyGrey9Dark2Bkg: "#1c1d26"
    readonly property color missingSwatch1C1D26: "#1C1D26"
    readonly property color missingSwatch2A2A2A: "#2A2A2A"
    readonly property color missingSwatch373940: "#373940"
    readonly property color missingSwatch3A3C41: "#3A3C41"
    readonly property color missingSwatch4E5156: "#4E5156"
    readonly property color missingSwatch4E5156I1: "#4E5156"
    readonly property color missingSwatch4E5156I2: "#4E5156"
    readonly property color missingSwatch9F9F9F: "#9F9F9F"
    readonly property color missingSwatchC7C7C8: "#C7C7C8"
    readonly property color missingSwatchFFFFFF: "#FFFFFF"
    readonly property color missingSwatchFFFFFFI1: "#FFFFFF"
    readonly property color roseComent: "#f600ff"

    // Text styles of the design.
    readonly property SketchTextStyle arbeloTextStylesBodyMedium: SketchTextStyle {
        color: root.missingSwatch2A2A2A
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Bold
        font.styleName: "Bold"
    }
    readonly property SketchTextStyle arbeloTextStylesBodySmall: SketchTextStyle {
        color: root.missingSwatch2A2A2A
        font.family: "Asap"
        font.pixelSize: 13
        verticalAlignment: Text.AlignVCenter
    }
    readonly property SketchTextStyle arbeloTextStylesJetBodyMedium: SketchTextStyle {
        color: root.ombGreyGrey10DarkEditedPressed
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        verticalAlignment: Text.AlignVCenter
    }
    readonly property SketchTextStyle composantName: SketchTextStyle {
        color: root.missingSwatch373940
        font.family: "Asap Condensed"
        font.pixelSize: 16
        font.weight: Font.Bold
        font.styleName: "Bold"
    }
    readonly property SketchTextStyle conflictLibraryConflict: SketchTextStyle {
        color: root.ombColorErrorOmb
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
    }
    readonly property SketchTextStyle conflictLibraryEqual: SketchTextStyle {
        color: root.ombGreyGrey10DarkEditedPressed
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
    }
    readonly property SketchTextStyle conflictLibraryMissing: SketchTextStyle {
        color: root.ombGreyGrey4
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.strikeout: true
    }
    readonly property SketchTextStyle conflictLibraryReference: SketchTextStyle {
        color: "#24AC04"
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
    }
    readonly property SketchTextStyle countDefaultRight: SketchTextStyle {
        color: root.missingSwatchFFFFFFI1
        font.family: "JetBrains Mono"
        font.pixelSize: 18
        font.weight: Font.Bold
        font.styleName: "Bold"
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
    }
    readonly property SketchTextStyle currentTextDarkFilled: SketchTextStyle {
        color: "#FFFFFF"
        font.family: "JetBrains Mono"
        font.pixelSize: 14
        font.weight: Font.Bold
        font.styleName: "Bold"
    }
    readonly property SketchTextStyle currentTextDarkPlaceholder: SketchTextStyle {
        color: root.missingSwatch9F9F9F
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Medium
        font.styleName: "Medium Italic"
        font.italic: true
        verticalAlignment: Text.AlignVCenter
        lineHeightMode: Text.FixedHeight
        lineHeight: 16
    }
    readonly property SketchTextStyle currentTextLightFilled: SketchTextStyle {
        color: root.missingSwatch2A2A2A
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Bold
        font.styleName: "Bold"
        verticalAlignment: Text.AlignVCenter
    }
    readonly property SketchTextStyle currentTextLightSimpleText: SketchTextStyle {
        color: root.missingSwatch2A2A2A
        font.family: "Asap"
        font.pixelSize: 14
        verticalAlignment: Text.AlignVCenter
    }
    readonly property SketchTextStyle iopcNameInactive: SketchTextStyle {
        color: root.missingSwatch4E5156I2
        font.family: "Asap"
        font.pixelSize: 14
        verticalAlignment: Text.AlignVCenter
    }
    readonly property SketchTextStyle messagePopup: SketchTextStyle {
        color: root.missingSwatch2A2A2A
        font.family: "Asap"
        font.pixelSize: 18
        font.weight: Font.Bold
        font.styleName: "Bold"
        horizontalAlignment: Text.AlignHCenter
    }
    readonly property SketchTextStyle sectionTitlePlaceholder: SketchTextStyle {
        color: root.missingSwatch9F9F9F
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.capitalization: Font.AllUppercase
        verticalAlignment: Text.AlignVCenter
    }
    readonly property SketchTextStyle sectionTitleReleased: SketchTextStyle {
        color: root.missingSwatch4E5156
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.capitalization: Font.AllUppercase
        verticalAlignment: Text.AlignVCenter
    }
    readonly property SketchTextStyle textToolRempli: SketchTextStyle {
        color: "#C7C7C8"
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        verticalAlignment: Text.AlignVCenter
        lineHeightMode: Text.FixedHeight
        lineHeight: 12
    }
    readonly property SketchTextStyle textfieldInfoError: SketchTextStyle {
        color: root.missingSwatch3A3C41
        font.family: "Asap"
        font.pixelSize: 14
        verticalAlignment: Text.AlignVCenter
    }

    // ---- Written by hand ----

    readonly property color transparent: "transparent"
    readonly property color white: ombColorWhite
    readonly property color grey0: ombGreyGrey0LightPopupBackground
    readonly property color grey1: ombGreyGrey1TextfieldBkg
    readonly property color grey2: ombGreyGrey2
    readonly property color grey3: ombGreyGrey3InspectorHover
    readonly property color grey4: ombGreyGrey4
    readonly property color grey5: ombGreyGrey5
    readonly property color grey6: ombGreyGrey6
    readonly property color grey7: ombGreyGrey7
    readonly property color grey7bis: ombGreyGrey7bisDark1Bkg2
    readonly property color grey8: ombGreyGrey8DarkBkgOver
    readonly property color grey9: ombGreyGrey9
    readonly property color grey10: ombGreyGrey10
    readonly property color green: "#93C020"
    readonly property color red: "#FF0000"

    // Colours of rich texts.
    readonly property color richTextColorBlack: "#2a2a2a"
    readonly property color richTextColorBlue1: "#1985e2"
    readonly property color richTextColorBlue2: "#0d3a99"
    readonly property color richTextColorGreen: "#00ae8b"
    readonly property color richTextColorGrey: "#9f9f9f"
    readonly property color richTextColorOrange: "#f39200"
    readonly property color richTextColorPurple: "#b629d4"
    readonly property color richTextColorRed: "#ff0000"

    // Palettes of the library's rich text areas and of the text tool of system views.
    readonly property var defaultRichTextAreaForegroundColorPalette: [
        richTextColorBlack, richTextColorGrey, richTextColorRed, richTextColorOrange, richTextColorGreen,
        richTextColorBlue1, richTextColorBlue2, richTextColorPurple
    ]
    readonly property var defaultRichTexAreaBackgroundColorPalette: [
        "transparent", // none
        "#FFFF54",     // yellow
        "#75FB4C",     // green
        "#75FBFD",     // cyan
        "#EA33F7",     // fuchsia
        "#EA3323"      // red
    ]
    readonly property var toolRichTextAreaForegroundColorPalette: [white].concat(defaultRichTextAreaForegroundColorPalette)
    readonly property var toolRichTextAreaBackgroundColorPalette: defaultRichTexAreaBackgroundColorPalette

    readonly property int scrollbarMinimumHandleLength: 32

    readonly property font defaultRichTextFont: Qt.font({ family: "Asap", pixelSize: 10 })

    // Durations of animations, in milliseconds.
    readonly property QtObject motion: QtObject {
        readonly property QtObject duration: QtObject {
            readonly property int slow: 250
            readonly property int medium: 150
            readonly property int fast: 100
        }
    }
}
