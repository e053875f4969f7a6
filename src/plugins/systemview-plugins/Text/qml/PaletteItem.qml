import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.UI.Sketch.impl 1.0 as I
import Arbelo.SystemView
import Arbelo.SystemView.Palette

// The note's palette: font (family, style, size), text style and colours, alignments, background
// (colour and opacity) and border (colour and width). The text controls act on the note's text
// through its rich-text handler; pressing them leaves the focus in the note.
ToolInstancePalette {
    id: root
    readonly property var controller: instance ? instance.controller : null
    readonly property var handler: controller ? controller.documentHandler : null
    readonly property var textEdit: controller ? controller.textArea : null
    readonly property bool textEditable: handler !== null && textEdit !== null
                                         && ((instance && instance.selected) || textEdit.activeFocus || textEdit.selectedText.length > 0)
    title: instance && instance.toolName ? instance.toolName : qsTr("Text")
    minimumWidth: 244
    allowsVerticalResizing: false
    implicitWidth: 244
    implicitHeight: headerHeight + content.height + 8

    function setHorizontalAlignment(value) {
        if (root.handler && root.textEditable)
            root.handler.horizontalAlignment = value
    }
    function giveFocusBack() {
        if (root.textEdit && root.textEditable)
            root.textEdit.forceActiveFocus()
    }
    Component.onDestruction: if (root.controller) root.controller.deselectTextIfNeeded()

    component Separator: Rectangle { width: content.width; height: 1; color: S.ArbeloUISketchTheme.grey6 }
    component Title: Text { color: S.ArbeloUISketchTheme.grey4; font.family: "Asap"; font.pixelSize: 14; font.weight: Font.Medium }
    // The note's vertical alignment: always enabled, an undo step of its own.
    component VerticalToggle: S.ToggleToolboxDark {
        required property string glyph
        required property int value
        width: 20; height: 20
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        activeFocusOnPress: false
        text: glyph
        checked: root.controller ? root.controller.verticalAlignment === value : false
        onClicked: {
            if (root.controller) root.controller.updateVerticalAlignment(value)
            checked = Qt.binding(() => root.controller ? root.controller.verticalAlignment === value : false)
        }
    }
    // A bar of the document's colours, NONE first: an empty slot crossed by a red stroke (framed
    // while another colour is chosen). The bar follows `currentColor` again after each click.
    component ColourBar: Item {
        id: bar
        property string barName
        property int currentColor
        signal colorSelected(int value)
        width: colours.width; height: colours.height
        I.ColorsToolbar {
            id: colours
            objectName: bar.barName
            colors: [-1, 0, 8, 1, 2, 3, 4, 5, 6, 7]
            currentColor: bar.currentColor
            onColorSelected: (value) => {
                bar.colorSelected(value)
                colours.currentColor = Qt.binding(() => bar.currentColor)
            }
        }
        Rectangle {
            objectName: bar.barName + "NoneMark"
            width: 16; height: 16; radius: 3
            color: "transparent"
            border.width: bar.currentColor === -1 ? 0 : 1
            border.color: S.ArbeloUISketchTheme.grey4
            Rectangle { anchors.centerIn: parent; width: 18; height: 2; radius: 1; rotation: -45; color: S.ArbeloUISketchTheme.ombColorErrorOmb }
        }
    }
    component StyleToggle: S.ToggleToolboxDark {
        width: 20; height: 20
        focusPolicy: Qt.NoFocus
        activeFocusOnPress: false
        enabled: root.textEditable
    }

    Column {
        id: content
        objectName: "paletteContent"
        x: 8; y: 0; width: root.width - 16
        spacing: 0
        enabled: root.instance ? !root.instance.locked : true

        // Font.
        Column {
            width: parent.width; spacing: 4; bottomPadding: 8
            I.ComboboxToolTextFontFamilies {
                id: families
                objectName: "fontFamilies"
                width: parent.width
                enabled: root.textEditable
                initialValue: root.handler ? root.handler.fontFamily : null
                // A row chosen (by mouse or arrow keys) or a name typed then Enter: the edit text names
                // the family (a name matching none leaves the note's family as it is).
                onActivated: {
                    const index = find(editText, Qt.MatchFixedString)
                    if (index >= 0 && root.handler)
                        root.handler.fontFamily = textAt(index)
                    reset()
                    if (activeFocus)
                        root.giveFocusBack()
                }
                // A cancelled choice gives the focus back, unless a click elsewhere took it; a list
                // closed because no family matches what is being typed keeps it in the field.
                popup.onClosed: if (count > 0 && (families.activeFocus || popup.activeFocus)) root.giveFocusBack()
            }
            Row {
                width: parent.width; spacing: 4
                I.ComboboxToolTextFontStyles {
                    objectName: "fontStyles"
                    width: parent.width - sizes.width - 4
                    fontFamily: root.handler ? root.handler.fontFamily : ""
                    initialValue: root.handler ? root.handler.fontStyle : ""
                    enabled: root.textEditable && count > 1
                    onActivated: { if (root.handler) root.handler.fontStyle = currentText; root.giveFocusBack() }
                }
                I.ComboboxToolTextFontSizes {
                    id: sizes
                    objectName: "fontSizes"
                    width: 52
                    enabled: root.textEditable
                    initialValue: root.handler ? root.handler.fontSize : null
                    validator: IntValidator { bottom: 1; top: 1000 }
                    // A row chosen or a size typed then Enter: the edit text holds the size.
                    function applySize() {
                        var size = parseInt(editText)
                        if (root.handler && !isNaN(size))
                            root.handler.fontSize = Math.max(6, Math.min(1000, size))
                        reset()
                        if (activeFocus)
                            root.giveFocusBack()
                    }
                    onActivated: applySize()
                    onAccepted: applySize()
                }
            }
        }
        Separator {}
        // Text style and colours.
        Row {
            height: 36; spacing: 4
            StyleToggle { objectName: "boldToggle"; anchors.verticalCenter: parent.verticalCenter; text: OmbarbeloFont.iconBold; checked: root.handler ? root.handler.bold : false; onClicked: if (root.handler) root.handler.bold = checked }
            StyleToggle { objectName: "italicToggle"; anchors.verticalCenter: parent.verticalCenter; text: OmbarbeloFont.iconItalic; checked: root.handler ? root.handler.italic : false; onClicked: if (root.handler) root.handler.italic = checked }
            StyleToggle { objectName: "underlineToggle"; anchors.verticalCenter: parent.verticalCenter; text: OmbarbeloFont.iconUnderlined; checked: root.handler ? root.handler.underline : false; onClicked: if (root.handler) root.handler.underline = checked }
            StyleToggle { objectName: "strikeOutToggle"; anchors.verticalCenter: parent.verticalCenter; text: OmbarbeloFont.iconDashed; checked: root.handler ? root.handler.strikeOut : false; onClicked: if (root.handler) root.handler.strikeOut = checked }
            I.TogglePopupColorDark {
                objectName: "textColour"
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                activeFocusOnPress: false
                enabled: root.textEditable
                colorPalette: S.ArbeloUISketchTheme.toolRichTextAreaForegroundColorPalette
                currentColor: root.handler ? root.handler.foregroundColor : "white"
                onColorSelected: (color) => { if (root.handler) root.handler.foregroundColor = color; root.giveFocusBack() }
            }
            I.TogglePopupColorDark {
                objectName: "highlightColour"
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                enabled: root.textEditable
                text: OmbarbeloFont.iconTexthighlight
                colorPalette: S.ArbeloUISketchTheme.toolRichTextAreaBackgroundColorPalette
                currentColor: root.handler ? root.handler.backgroundColor : "transparent"
                onColorSelected: (color) => { if (root.handler) root.handler.backgroundColor = color; root.giveFocusBack() }
            }
        }
        Separator {}
        // Alignments: horizontal (of the text), vertical (of the note).
        Row {
            height: 36; spacing: 4
            StyleToggle { objectName: "alignLeft"; anchors.verticalCenter: parent.verticalCenter; text: OmbarbeloFont.iconAlignleft; checked: root.handler ? (root.handler.horizontalAlignment & Qt.AlignHorizontal_Mask) === Qt.AlignLeft : false; onClicked: root.setHorizontalAlignment(Qt.AlignLeft) }
            StyleToggle { objectName: "alignCenter"; anchors.verticalCenter: parent.verticalCenter; text: OmbarbeloFont.iconAligncenter; checked: root.handler ? (root.handler.horizontalAlignment & Qt.AlignHorizontal_Mask) === Qt.AlignHCenter : false; onClicked: root.setHorizontalAlignment(Qt.AlignHCenter) }
            StyleToggle { objectName: "alignRight"; anchors.verticalCenter: parent.verticalCenter; text: OmbarbeloFont.iconAlignright; checked: root.handler ? (root.handler.horizontalAlignment & Qt.AlignHorizontal_Mask) === Qt.AlignRight : false; onClicked: root.setHorizontalAlignment(Qt.AlignRight) }
            Item { width: 12; height: 1 }
            VerticalToggle { objectName: "alignTop"; glyph: OmbarbeloFont.iconAligntop; value: Qt.AlignTop }
            VerticalToggle { objectName: "alignMiddle"; glyph: OmbarbeloFont.iconAlignmid; value: Qt.AlignVCenter }
            VerticalToggle { objectName: "alignBottom"; glyph: OmbarbeloFont.iconAlignbottom; value: Qt.AlignBottom }
        }
        Separator {}
        // Background.
        Column {
            width: parent.width; height: 87; spacing: 6; topPadding: 8
            Title { text: qsTr("Background") }
            ColourBar {
                barName: "fillColours"
                currentColor: root.controller ? root.controller.fillColor : 0
                onColorSelected: (value) => { if (root.controller) root.controller.updateFillColor(value) }
            }
            Row {
                visible: root.controller ? root.controller.fillColor !== -1 : false
                width: parent.width; height: 24; spacing: 6
                Text { text: qsTr("Opacity"); width: 50; anchors.verticalCenter: parent.verticalCenter; color: S.ArbeloUISketchTheme.grey3; font.family: "Asap"; font.pixelSize: 12 }
                I.SliderDark {
                    id: opacity
                    objectName: "opacitySlider"
                    width: parent.width - 50 - 40 - 20 - 18; anchors.verticalCenter: parent.verticalCenter
                    from: 0; to: 1; stepSize: 0.01; snapMode: T.Slider.SnapOnRelease
                    value: root.controller ? root.controller.fillOpacity : 1
                    onMoved: if (root.controller) root.controller.updateFillOpacity(value, true)
                    onPressedChanged: if (!pressed && root.controller) root.controller.updateFillOpacity(value)
                }
                S.TextfieldSmallDark {
                    id: opacityField
                    objectName: "opacityField"
                    width: 40; height: 24
                    validator: IntValidator { bottom: 0; top: 100 }
                    readonly property bool valid: acceptableInput
                    errorMessage.text: valid ? "" : ArbeloMessages.percentageErrorMessage
                    Binding on text { when: !opacityField.activeFocus; value: root.controller ? String(Math.round(root.controller.fillOpacity * 100)) : ""; restoreMode: Binding.RestoreNone }
                    onEditingFinished: if (root.controller && acceptableInput) root.controller.updateFillOpacity(parseInt(text) / 100)
                }
                Text { text: "%"; anchors.verticalCenter: parent.verticalCenter; color: S.ArbeloUISketchTheme.grey3; font.family: "Asap"; font.pixelSize: 12 }
            }
        }
        Separator {}
        // Border.
        Column {
            width: parent.width; height: 80; spacing: 6; topPadding: 8
            Title { text: qsTr("Border") }
            ColourBar {
                barName: "borderColours"
                currentColor: root.controller ? root.controller.borderColor : -1
                onColorSelected: (value) => { if (root.controller) root.controller.updateBorderColor(value) }
            }
            Row {
                visible: root.controller ? root.controller.borderColor !== -1 : false
                width: parent.width; height: 24; spacing: 6
                Text { text: qsTr("Size"); width: 50; anchors.verticalCenter: parent.verticalCenter; color: S.ArbeloUISketchTheme.grey3; font.family: "Asap"; font.pixelSize: 12 }
                I.SliderDark {
                    objectName: "borderSlider"
                    width: parent.width - 50 - 40 - 20 - 18; anchors.verticalCenter: parent.verticalCenter
                    from: root.controller ? root.controller.minimumBorderWidth : 1
                    to: root.controller ? root.controller.maximumBorderWidth : 12
                    stepSize: 1; snapMode: T.Slider.SnapAlways
                    value: root.controller ? root.controller.borderWidth : 1
                    onMoved: if (root.controller) root.controller.updateBorderWidth(value, true)
                    onPressedChanged: if (!pressed && root.controller) root.controller.updateBorderWidth(value)
                }
                S.TextfieldSmallDark {
                    id: borderField
                    objectName: "borderField"
                    width: 40; height: 24
                    validator: IntValidator { bottom: root.controller ? root.controller.minimumBorderWidth : 1; top: root.controller ? root.controller.maximumBorderWidth : 12 }
                    errorMessage.text: acceptableInput ? "" : qsTr("Value must be between %1 and %2").arg(validator.bottom).arg(validator.top)
                    Binding on text { when: !borderField.activeFocus; value: root.controller ? String(root.controller.borderWidth) : ""; restoreMode: Binding.RestoreNone }
                    onEditingFinished: if (root.controller && acceptableInput) root.controller.updateBorderWidth(parseInt(text))
                }
                Text { text: "px"; anchors.verticalCenter: parent.verticalCenter; color: S.ArbeloUISketchTheme.grey3; font.family: "Asap"; font.pixelSize: 12 }
            }
        }
    }
}
