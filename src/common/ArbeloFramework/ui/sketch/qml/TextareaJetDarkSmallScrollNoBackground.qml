// Design symbol TextareaJetDarkSmallScrollNoBackground: a text area.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0
import QtQuick.Templates as T

BaseSketchScrollableTextArea {
    id: root

    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias verticalScrollbar: root.override_verticalScrollbar

    implicitWidth: 200
    implicitHeight: 20
    wrapMode: TextEdit.Wrap

    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        color: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
        font.family: "JetBrains Mono"
        font.pixelSize: 10
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        topPadding: 4
        rightPadding: 12
        bottomPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 13
    }
    disabledText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        color: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
        font.family: "JetBrains Mono"
        font.pixelSize: 10
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        topPadding: 4
        rightPadding: 12
        bottomPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 13
        opacity: 0.4
    }
    placeholder: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
        font.family: "Asap"
        font.pixelSize: 10
        font.weight: Font.Medium
        font.styleName: "Medium Italic"
        font.italic: true
        text: qsTr("Placeholder")
        leftPadding: 4
        topPadding: 4
        rightPadding: 12
        bottomPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 13
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }

    background: SketchTextAreaMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root.textArea
        implicitWidth: 200
        implicitHeight: 20
        focusedBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey8DarkBkgOver
            borderWidth: 0
            radius: 3
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.textArea.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
                borderWidth: 0
                opacity: 0.25
                radius: 3
            }
        }
    }

    // The vertical scroll bar, shown while the text is taller than the area.
    property T.ScrollBar override_verticalScrollbar: Scrollbar {
        parent: root
        x: root.width - width - (0)
        y: root.topPadding
        width: 10
        height: root.availableHeight
        minimumSize: height > 0 ? Math.min(1, ArbeloUISketchTheme.scrollbarMinimumHandleLength / height) : 0
        policy: root.flickable.contentHeight > root.flickable.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
    }
    T.ScrollBar.vertical: override_verticalScrollbar
}
