// Design symbol TextareaHistory: a text area.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

BaseSketchTextArea {
    id: root


    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 14
    }
    disabledText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 14
        opacity: 0.4
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
    }
}
