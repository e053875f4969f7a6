// A legacy material toggle button whose content is the toggle button text part; the button takes
// the paddings, text and font of its selected look.
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

BaseSketchMaterialToggleButton {
    id: button

    property alias defaultText: label.defaultText
    property alias hoveredText: label.hoveredText
    property alias pressedText: label.pressedText
    property alias disabledText: label.disabledText
    property alias checkedDefaultText: label.checkedDefaultText
    property alias checkedHoveredText: label.checkedHoveredText
    property alias checkedPressedText: label.checkedPressedText
    property alias checkedDisabledText: label.checkedDisabledText
    property int wrapMode: label.textData && label.textData.textBehaviour === SketchTextBehaviour.AutoWidth ? Text.NoWrap : Text.Wrap
    property int elide: label.textData && label.textData.textBehaviour === SketchTextBehaviour.FixedSize ? Text.ElideRight : Text.ElideNone
    property int horizontalAlignment: label.textData ? label.textData.horizontalAlignment : Text.AlignHCenter
    property int verticalAlignment: label.textData && label.textData.textBehaviour === SketchTextBehaviour.FixedSize
                                    ? label.textData.verticalAlignment : Text.AlignVCenter

    leftPadding: label.textData ? label.textData.leftPadding : 0
    rightPadding: label.textData ? label.textData.rightPadding : 0
    topPadding: label.textData ? label.textData.topPadding : 0
    bottomPadding: label.textData ? label.textData.bottomPadding : 0
    text: label.textData ? label.textData.text : ""
    font: label.textData ? label.textData.font : Qt.application.font

    contentItem: SketchToggleButtonText {
        id: label
        control: button
        wrapMode: button.wrapMode
        elide: button.elide
        horizontalAlignment: button.horizontalAlignment
        verticalAlignment: button.verticalAlignment
    }
}
