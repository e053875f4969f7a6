// A menu item drawn as styled text; the text look follows pressed, active, disabled, default.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import ZkSketchQuick 1.0

T.MenuItem {
    id: control

    property bool isFirst: false
    property bool isLast: false
    property TextData defaultText: TextData {
        color: control.palette.text
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }
    property TextData activeText: defaultText
    property TextData pressedText: defaultText
    property TextData disabledText: defaultText

    readonly property bool defaultState: enabled && !down && !highlighted
    readonly property bool activeState: enabled && !down && highlighted
    readonly property bool pressedState: enabled && down
    readonly property bool disabledState: !enabled

    readonly property TextData _textData: pressedState && pressedText ? pressedText
                                        : activeState && activeText ? activeText
                                        : disabledState && disabledText ? disabledText
                                        : defaultText

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: _textData ? _textData.leftPadding : 0
    rightPadding: _textData ? _textData.rightPadding : 0
    topPadding: _textData ? _textData.topPadding : 0
    bottomPadding: _textData ? _textData.bottomPadding : 0
    font: _textData ? _textData.font : Qt.application.font
    text: _textData ? _textData.text : ""
    spacing: 0
    background: null
    indicator: null
    arrow: null

    contentItem: SketchText {
        textStyle: control._textData
        elide: Text.ElideRight
        horizontalAlignment: control._textData ? control._textData.horizontalAlignment : Text.AlignLeft
        verticalAlignment: control._textData ? control._textData.verticalAlignment : Text.AlignVCenter
        font: control.font
        text: control.text
    }
}
