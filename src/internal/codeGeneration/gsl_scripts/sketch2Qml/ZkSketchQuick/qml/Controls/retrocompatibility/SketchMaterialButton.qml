// A legacy material button with a text look per state (pressed, hovered, disabled, default).
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchMaterialButton {
    id: control

    property TextData defaultText: TextData {
        color: control.palette.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    property TextData hoveredText: defaultText
    property TextData pressedText: defaultText
    property TextData disabledText: defaultText
    readonly property TextData _textData: pressedState && pressedText ? pressedText
        : hoveredState && hoveredText ? hoveredText
        : disabledState && disabledText ? disabledText
        : defaultText
    property int wrapMode: _textData && _textData.textBehaviour === SketchTextBehaviour.AutoWidth ? Text.NoWrap : Text.Wrap
    property int elide: _textData && _textData.textBehaviour === SketchTextBehaviour.FixedSize ? Text.ElideRight : Text.ElideNone
    property int horizontalAlignment: _textData ? _textData.horizontalAlignment : Text.AlignHCenter
    property int verticalAlignment: _textData && _textData.textBehaviour === SketchTextBehaviour.FixedSize
                                    ? _textData.verticalAlignment : Text.AlignVCenter

    leftPadding: _textData ? _textData.leftPadding : 0
    rightPadding: _textData ? _textData.rightPadding : 0
    topPadding: _textData ? _textData.topPadding : 0
    bottomPadding: _textData ? _textData.bottomPadding : 0
    text: _textData ? _textData.text : ""
    font: _textData ? _textData.font : Qt.application.font

    contentItem: SketchText {
        textStyle: control._textData
        text: control.text
        font: control.font
        wrapMode: control.wrapMode
        elide: control.elide
        horizontalAlignment: control.horizontalAlignment
        verticalAlignment: control.verticalAlignment
    }
}
