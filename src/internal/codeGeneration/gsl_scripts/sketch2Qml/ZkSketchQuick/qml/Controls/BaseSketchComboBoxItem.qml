// Base of the generated combo box rows: a styled text whose look follows the row's state and
// selection, with the whole text in the shared tooltip when it is truncated.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import ZkSketchQuick 1.0

T.ItemDelegate {
    id: control

    property bool selected: false
    property bool isFirst: false
    property bool isLast: false
    property int elide: Text.ElideRight
    property int wrapMode: Text.NoWrap
    property int maximumLineCount: 1
    property int fontSizeMode: Text.FixedSize
    property alias textItem: label
    property TextData defaultText: TextData {
        color: control.palette.text
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }
    property TextData activeText: defaultText
    property TextData pressedText: defaultText
    property TextData selectedDefaultText: defaultText
    property TextData selectedActiveText: selectedDefaultText
    property TextData selectedPressedText: selectedDefaultText
    readonly property TextData textData: selected
                                         ? (pressedState && selectedPressedText ? selectedPressedText
                                            : activeState && selectedActiveText ? selectedActiveText
                                            : selectedDefaultText)
                                         : (pressedState && pressedText ? pressedText
                                            : activeState && activeText ? activeText
                                            : defaultText)
    property bool showTooltipWhenTruncated: true
    property bool alwaysShowTooltipWhenHovered: false

    readonly property bool defaultState: !down && !highlighted
    readonly property bool activeState: !down && highlighted
    readonly property bool pressedState: down

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    hoverEnabled: true
    leftPadding: textData ? textData.leftPadding : 0
    rightPadding: textData ? textData.rightPadding : 0
    topPadding: textData ? textData.topPadding : 0
    bottomPadding: textData ? textData.bottomPadding : 0
    font: textData ? textData.font : Qt.application.font
    background: null

    contentItem: SketchText {
        id: label

        textStyle: control.textData
        horizontalAlignment: control.textData ? control.textData.horizontalAlignment : Text.AlignLeft
        verticalAlignment: control.textData ? control.textData.verticalAlignment : Text.AlignVCenter
        elide: control.elide
        wrapMode: control.wrapMode
        maximumLineCount: control.maximumLineCount
        font: control.font
        fontSizeMode: control.fontSizeMode
        text: control.text

        SketchSharedTooltip.text: text
        SketchSharedTooltip.visible: control.hovered && ((truncated && control.showTooltipWhenTruncated)
                                                         || control.alwaysShowTooltipWhenHovered)
        SketchSharedTooltip.delay: 300
        SketchSharedTooltip.followMouse: true
        SketchSharedTooltip.horizontalAlignment: Qt.AlignRight
        SketchSharedTooltip.horizontalAlignmentOffset: 8
        SketchSharedTooltip.verticalAlignment: Qt.AlignBottom
        SketchSharedTooltip.verticalAlignmentOffset: 10
    }
}
