// Design symbol TextareaPopupJet: a text area.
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

    implicitWidth: 208
    implicitHeight: 32
    wrapMode: TextEdit.Wrap

    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        color: ArbeloUISketchTheme.ombGreyGrey10
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 8
        topPadding: 8
        rightPadding: 16
        bottomPadding: 8
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 14
    }
    disabledText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        color: ArbeloUISketchTheme.ombGreyGrey10
        font.family: "JetBrains Mono"
        font.pixelSize: 12
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 8
        topPadding: 8
        rightPadding: 16
        bottomPadding: 8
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
        font.pixelSize: 12
        font.weight: Font.Medium
        font.styleName: "Medium Italic"
        font.italic: true
        text: qsTr("Placeholder")
        leftPadding: 8
        topPadding: 8
        rightPadding: 16
        bottomPadding: 8
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }

    background: SketchTextAreaImageFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root.textArea
        defaultBackground: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__87548867-BE6E-3B87-7371-5C177114C552.png"
        }
        focusedBackground: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/focusedBackground__47DA9215-83D0-7414-E6C7-9A286751D8B5.png"
            leftInset: -3
            topInset: -3
            rightInset: -3
            bottomInset: -3
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.textArea.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
                borderWidth: 0
                opacity: 0.25
                radius: 3
            }
        }
    }

    // The vertical scroll bar, shown while the text is taller than the area.
    property T.ScrollBar override_verticalScrollbar: Scrollbar {
        parent: root
        x: root.width - width - (4)
        y: root.topPadding
        width: 10
        height: root.availableHeight
        minimumSize: height > 0 ? Math.min(1, ArbeloUISketchTheme.scrollbarMinimumHandleLength / height) : 0
        policy: root.flickable.contentHeight > root.flickable.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
    }
    T.ScrollBar.vertical: override_verticalScrollbar
}
