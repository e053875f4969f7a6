// Design symbol TextfieldLibrary: a text field.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

SketchSymbolTextField {
    id: root


    defaultText: TextData {
        color: "#FFFFFF"
        font.family: "Asap Condensed"
        font.pixelSize: 24
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Classes")
        leftPadding: 16
        rightPadding: 14
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        color: "#FFFFFF"
        font.family: "Asap Condensed"
        font.pixelSize: 24
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Classes")
        leftPadding: 16
        rightPadding: 14
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
        opacity: 0.4
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }
}
