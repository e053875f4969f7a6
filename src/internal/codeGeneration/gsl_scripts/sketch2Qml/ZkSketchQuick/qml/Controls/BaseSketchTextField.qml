import QtQuick 2.15
import ZkSketchQuick 1.0

// Base of the generated text fields: text looks per state (the error look first), placeholder,
// and, while not being edited, the text elided to the field's width with the whole text in the
// shared tooltip.
SketchTextField {
    id: control

    property TextData defaultText: TextData {
        color: control.palette.text
        verticalAlignment: Text.AlignVCenter
        leftPadding: 4
    }
    property TextData hoveredText: defaultText
    property TextData focusedText: defaultText
    property TextData disabledText: defaultText
    property TextData errorText: defaultText
    property RectangleData selection: RectangleData { fillColor: control.palette.highlight }
    property TextData selectionText: defaultText
    property TextData placeholder: defaultText
    property bool keepPlaceholderOnActiveFocus: false
    property bool acceptInput: acceptableInput
    property bool canUseDisabledState: true
    property int elide: Text.ElideRight
    property bool showTooltipWhenTruncated: true
    property bool forceTooltip: false
    property alias replacementTextItem: replacementText
    readonly property alias truncated: metrics.truncated
    readonly property alias elidedText: metrics.elidedText

    readonly property bool defaultState: (enabled && !hovered && !activeFocus) || (!enabled && !canUseDisabledState)
    readonly property bool hoveredState: enabled && hovered && !activeFocus
    readonly property bool focusedState: enabled && activeFocus
    readonly property bool errorState: enabled && !acceptInput
    readonly property bool disabledState: !enabled && canUseDisabledState

    readonly property TextData _textData: errorState && errorText ? errorText
                                        : focusedState && focusedText ? focusedText
                                        : hoveredState && hoveredText ? hoveredText
                                        : disabledState && disabledText ? disabledText
                                        : defaultText

    implicitWidth: (implicitBackgroundWidth + leftInset + rightInset)
                   || Math.max(contentWidth, placeholderItem.implicitWidth) + leftPadding + rightPadding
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
    verticalAlignment: Text.AlignVCenter
    placeholderText: placeholder ? placeholder.text : ""
    placeholderTextColor: placeholder ? SketchUtils.multiplyAlpha(placeholder.color, placeholder.opacity)
                                      : palette.placeholderText
    selectionColor: selection ? SketchUtils.multiplyAlpha(selection.fillColor, selection.opacity) : palette.highlight
    selectedTextColor: selectionText ? SketchUtils.multiplyAlpha(selectionText.color, selectionText.opacity)
                                     : palette.highlightedText
    hoverEnabled: true
    selectByMouse: true
    // The elided replacement hides the field's own text while it shows.
    echoMode: replacementText.visible ? TextInput.NoEcho : TextInput.Normal

    SketchSharedTooltip.text: metrics.text
    SketchSharedTooltip.visible: !activeFocus && hovered && ((truncated && showTooltipWhenTruncated) || forceTooltip)
    SketchSharedTooltip.delay: 300
    SketchSharedTooltip.followMouse: true
    SketchSharedTooltip.horizontalAlignment: Qt.AlignRight
    SketchSharedTooltip.horizontalAlignmentOffset: 8
    SketchSharedTooltip.verticalAlignment: Qt.AlignBottom
    SketchSharedTooltip.verticalAlignmentOffset: 10

    SketchTextMetrics {
        id: metrics

        // Passwords are never elided (nor measured).
        // No eliding for a password, nor for a field that does not elide: then nothing to measure.
        readonly property bool _noElide: control.elide === Text.ElideNone
                                         || control.echoMode === TextInput.Password
                                         || control.echoMode === TextInput.PasswordEchoOnEdit

        font: control.font
        text: _noElide ? "" : control.text
        elide: _noElide ? Qt.ElideNone : control.elide
        elideWidth: control.width - control.leftPadding - control.rightPadding
    }

    Text {
        id: replacementText

        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        color: control.color
        font: control.font
        horizontalAlignment: control.horizontalAlignment
        verticalAlignment: control.verticalAlignment
        renderType: control.renderType
        text: metrics.elidedText
        visible: !control.activeFocus && metrics.truncated
    }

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
