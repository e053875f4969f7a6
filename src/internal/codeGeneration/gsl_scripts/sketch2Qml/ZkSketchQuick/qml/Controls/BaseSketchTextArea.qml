import QtQuick 2.15
import ZkSketchQuick 1.0

// Base of the generated text areas: text looks per state, placeholder, selection colours.
SketchTextArea {
    id: control

    property TextData defaultText: TextData {
        color: control.palette.text
        verticalAlignment: Text.AlignVCenter
        leftPadding: 4
    }
    property TextData hoveredText: defaultText
    property TextData focusedText: defaultText
    property TextData disabledText: defaultText
    property RectangleData selection: RectangleData { fillColor: control.palette.highlight }
    property TextData selectionText: defaultText
    property TextData placeholder: defaultText
    property bool keepPlaceholderOnActiveFocus: false
    property bool acceptInput: true

    readonly property bool defaultState: enabled && !hovered && !activeFocus
    readonly property bool hoveredState: enabled && hovered && !activeFocus
    readonly property bool focusedState: enabled && activeFocus
    readonly property bool errorState: enabled && !acceptInput
    readonly property bool disabledState: !enabled

    readonly property TextData _textData: focusedState && focusedText ? focusedText
                                        : hoveredState && hoveredText ? hoveredText
                                        : disabledState && disabledText ? disabledText
                                        : defaultText

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset,
                            placeholderItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholderItem.implicitHeight + topPadding + bottomPadding)
    leftPadding: _textData ? _textData.leftPadding : 0
    rightPadding: _textData ? _textData.rightPadding : 0
    topPadding: _textData ? _textData.topPadding : 0
    bottomPadding: _textData ? _textData.bottomPadding : 0
    font: _textData ? _textData.font : Qt.application.font
    color: _textData ? SketchUtils.multiplyAlpha(_textData.color, _textData.opacity) : palette.text
    horizontalAlignment: _textData ? _textData.horizontalAlignment : Text.AlignLeft
    verticalAlignment: TextEdit.AlignTop
    placeholderText: placeholder ? placeholder.text : ""
    placeholderTextColor: placeholder ? SketchUtils.multiplyAlpha(placeholder.color, placeholder.opacity)
                                      : palette.placeholderText
    selectionColor: selection ? SketchUtils.multiplyAlpha(selection.fillColor, selection.opacity) : palette.highlight
    selectedTextColor: selectionText ? SketchUtils.multiplyAlpha(selectionText.color, selectionText.opacity)
                                     : palette.highlightedText
    hoverEnabled: true
    selectByMouse: true

    Text {
        id: placeholderItem

        anchors.fill: parent
        anchors.leftMargin: control.placeholder ? control.placeholder.leftPadding : 0
        anchors.rightMargin: control.placeholder ? control.placeholder.rightPadding : 0
        anchors.topMargin: control.placeholder ? control.placeholder.topPadding : 0
        anchors.bottomMargin: control.placeholder ? control.placeholder.bottomPadding : 0
        font: control.placeholder ? control.placeholder.font : control.font
        horizontalAlignment: control.placeholder ? control.placeholder.horizontalAlignment : Text.AlignLeft
        verticalAlignment: control.placeholder ? control.placeholder.verticalAlignment : Text.AlignVCenter
        color: control.placeholderTextColor
        elide: Text.ElideRight
        renderType: control.renderType
        text: control.placeholderText
        visible: control.length === 0 && control.preeditText === ""
                 && (!control.activeFocus || control.keepPlaceholderOnActiveFocus)
    }
}
