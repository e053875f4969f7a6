// Design symbol TextareaJetDark: a text area.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchMaterialTextArea {
    id: root


    implicitWidth: 200
    implicitHeight: 24

    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        topPadding: 4
        rightPadding: 4
        bottomPadding: 4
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
        leftPadding: 4
        topPadding: 4
        rightPadding: 4
        bottomPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 14
        opacity: 0.4
    }
    placeholder: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
        font.family: "Asap"
        font.pixelSize: 13
        font.weight: Font.Medium
        font.styleName: "Medium Italic"
        font.italic: true
        text: qsTr("Placeholder")
        leftPadding: 4
        topPadding: 4
        rightPadding: 4
        bottomPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }
    defaultBackground: RectangleData {
        fillColor: ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2
        borderWidth: 0
        radius: 3
    }
}
