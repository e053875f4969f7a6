// Part primitive of the text: a text styled by the look, showing the look's text in its font.
// It wraps unless the look sizes itself to its text, elides only in a fixed size, and is centred
// without a look.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchText {
    property TextData textData: null

    textStyle: textData
    wrapMode: textData && textData.textBehaviour === SketchTextBehaviour.AutoWidth ? Text.NoWrap : Text.Wrap
    elide: textData && textData.textBehaviour === SketchTextBehaviour.FixedSize ? Text.ElideRight : Text.ElideNone
    horizontalAlignment: textData ? textData.horizontalAlignment : Text.AlignHCenter
    verticalAlignment: textData && textData.textBehaviour === SketchTextBehaviour.FixedSize
                       ? textData.verticalAlignment : Text.AlignVCenter
    text: textData ? textData.text : ""
    font: textData ? textData.font : Qt.application.font
}
