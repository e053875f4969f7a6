import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The rich-text formatting bar: toggles for bold, italic, underline, strike-out and list, an
// alignment choice, foreground and background colours from the design's palettes and an add-image
// button. The toggles show the given state (`bold`, ...); a click emits the wanted state.
S.Toolbox {
    id: root
    antialiasing: UISettings.antialiasing

    property bool bold: false
    property bool italic: false
    property bool underline: false
    property bool strikeOut: false
    property bool isInList: false
    property int horizontalAlignment: Qt.AlignLeft
    property color foregroundColor: S.ArbeloUISketchTheme.richTextColorBlack
    property color backgroundColor: "transparent"
    property var foregroundColorPalette: S.ArbeloUISketchTheme.defaultRichTextAreaForegroundColorPalette
    property var backgroundColorPalette: S.ArbeloUISketchTheme.defaultRichTexAreaBackgroundColorPalette
    readonly property bool hasOpenSubPopup: alignPopup.visible || colorPopup.visible

    signal boldToggled(bool checked)
    signal italicToggled(bool checked)
    signal underlinedToggled(bool checked)
    signal strikeOutToggled(bool checked)
    signal listToggled(bool checked)
    signal horizontalAlignmentSelected(int alignment)
    signal foregroundColorSelected(color color)
    signal backgroundColorSelected(color color)
    signal addImage()

    function closeAllSubPopups() {
        alignPopup.close();
        colorPopup.close();
    }

    // The buttons leave the focus with the text being formatted.
    boldButton.activeFocusOnPress: false
    boldButton.focusPolicy: Qt.NoFocus
    italicButton.activeFocusOnPress: false
    italicButton.focusPolicy: Qt.NoFocus
    underlinedButton.activeFocusOnPress: false
    underlinedButton.focusPolicy: Qt.NoFocus
    dashedButton.activeFocusOnPress: false
    dashedButton.focusPolicy: Qt.NoFocus
    bulletButton.activeFocusOnPress: false
    bulletButton.focusPolicy: Qt.NoFocus
    imageButton.activeFocusOnPress: false
    imageButton.focusPolicy: Qt.NoFocus
    alignToggle.activeFocusOnPress: false
    alignToggle.focusPolicy: Qt.NoFocus
    colorToggle.activeFocusOnPress: false
    colorToggle.focusPolicy: Qt.NoFocus
    boldButton.checked: bold
    italicButton.checked: italic
    underlinedButton.checked: underline
    dashedButton.checked: strikeOut
    bulletButton.checked: isInList
    imageButton.checkable: false
    linkButton.visible: false
    // The bar has no link button: the buttons after it close up, and the bar is one slot shorter.
    implicitWidth: 270
    imageButton.x: 148
    alignToggle.x: 177
    colorToggle.x: 226
    separator7.x: 221
    separator8.visible: false
    alignToggle.checked: alignPopup.visible
    colorToggle.checked: colorPopup.visible
    colorToggle.color.fillColor: foregroundColor

    Connections {
        target: root.boldButton
        function onClicked() { root.boldToggled(!root.bold) }
    }
    Connections {
        target: root.italicButton
        function onClicked() { root.italicToggled(!root.italic) }
    }
    Connections {
        target: root.underlinedButton
        function onClicked() { root.underlinedToggled(!root.underline) }
    }
    Connections {
        target: root.dashedButton
        function onClicked() { root.strikeOutToggled(!root.strikeOut) }
    }
    Connections {
        target: root.bulletButton
        function onClicked() { root.listToggled(!root.isInList) }
    }
    Connections {
        target: root.imageButton
        function onClicked() {
            root.closeAllSubPopups();
            root.addImage();
        }
    }
    Connections {
        target: root.alignToggle
        function onClicked() {
            colorPopup.close();
            alignPopup.visible ? alignPopup.close() : alignPopup.open();
        }
    }
    Connections {
        target: root.colorToggle
        function onClicked() {
            alignPopup.close();
            colorPopup.visible ? colorPopup.close() : colorPopup.open();
        }
    }

    T.Popup {
        id: alignPopup
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        objectName: "alignPopup"
        x: root.alignToggle.x
        y: root.height + 2
        padding: 4
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        background: ShadowedRectangle { radius: 3; color: S.ArbeloUISketchTheme.grey0; shadowBlur: 4 }
        contentItem: Row {
            spacing: 2
            Repeater {
                model: [
                    { name: "alignLeft", glyph: OmbarbeloFont.iconAlignleft, value: Qt.AlignLeft },
                    { name: "alignCenter", glyph: OmbarbeloFont.iconAligncenter, value: Qt.AlignHCenter },
                    { name: "alignRight", glyph: OmbarbeloFont.iconAlignright, value: Qt.AlignRight },
                    { name: "alignJustify", glyph: OmbarbeloFont.iconAlignmid, value: Qt.AlignJustify }
                ]
                Rectangle {
                    required property var modelData
                    objectName: modelData.name
                    width: 22
                    height: 22
                    radius: 3
                    color: root.horizontalAlignment === modelData.value ? S.ArbeloUISketchTheme.grey3
                         : alignArea.containsMouse ? S.ArbeloUISketchTheme.grey2 : "transparent"
                    Text {
                        anchors.centerIn: parent
                        font: OmbarbeloFont.font
                        text: modelData.glyph
                        color: S.ArbeloUISketchTheme.grey6
                    }
                    MouseArea {
                        id: alignArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            alignPopup.close();
                            root.horizontalAlignmentSelected(modelData.value);
                        }
                    }
                }
            }
        }
    }

    T.Popup {
        id: colorPopup
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        objectName: "colorPopup"
        x: Math.min(root.colorToggle.x, root.width - width)
        y: root.height + 2
        padding: 6
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        background: ShadowedRectangle { radius: 3; color: S.ArbeloUISketchTheme.grey0; shadowBlur: 4 }
        contentItem: Column {
            spacing: 6
            Row {
                spacing: 4
                Text { width: 18; font: OmbarbeloFont.font; text: OmbarbeloFont.iconTextcolor; color: S.ArbeloUISketchTheme.grey6 }
                Repeater {
                    model: root.foregroundColorPalette
                    ToggleColorPicker1 {
                        required property var modelData
                        required property int index
                        objectName: "foregroundColor" + index
                        color: modelData
                        checked: Qt.colorEqual(root.foregroundColor, modelData)
                        onClicked: {
                            colorPopup.close();
                            root.foregroundColorSelected(modelData);
                        }
                    }
                }
            }
            Row {
                spacing: 4
                Text { width: 18; font: OmbarbeloFont.font; text: OmbarbeloFont.iconTexthighlight; color: S.ArbeloUISketchTheme.grey6 }
                Repeater {
                    model: root.backgroundColorPalette
                    ToggleColorPicker1 {
                        required property var modelData
                        required property int index
                        objectName: "backgroundColor" + index
                        color: modelData
                        checked: Qt.colorEqual(root.backgroundColor, modelData)
                        onClicked: {
                            colorPopup.close();
                            root.backgroundColorSelected(modelData);
                        }
                    }
                }
            }
        }
    }
}
