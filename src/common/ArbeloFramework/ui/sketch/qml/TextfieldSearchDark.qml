// Design symbol TextfieldSearchDark: a text field.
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
    implicitHeight: 24

    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        rightPadding: 6
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        font.family: "Asap"
        font.pixelSize: 14
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        rightPadding: 6
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
        opacity: 0.4
    }
    placeholder: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkPlaceholder
        text: qsTr("Placeholder")
        leftPadding: 4
        rightPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }
    override_hoveredBackground: UIElementsBackgroundHoveredBackgroundDark {
        implicitWidth: 200
        implicitHeight: 24
    }
    override_focusedBackground: UIElementsBackgroundFocusedBackgroundDark {
        implicitWidth: 200
        implicitHeight: 24
    }
}
