// Design symbol TextfieldJetSmallDark: a text field.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchSymbolTextField {
    id: root


    implicitWidth: 200
    implicitHeight: 20

    defaultText: TextData {
        color: ArbeloUISketchTheme.ombColorWhite
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("new_argument")
        leftPadding: 5
        rightPadding: 5
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        color: ArbeloUISketchTheme.ombColorWhite
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("new_argument")
        leftPadding: 5
        rightPadding: 5
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
        opacity: 0.4
    }
    placeholder: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkPlaceholder
        font.family: "Asap"
        font.pixelSize: 12
        font.weight: Font.Medium
        font.styleName: "Medium Italic"
        font.italic: true
        text: qsTr("Placeholder")
        leftPadding: 5
        rightPadding: 3
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }
    override_defaultBackground: UIElementsBackgroundDefaultBackgroundDark {
        implicitWidth: 200
        implicitHeight: 20
    }
}
