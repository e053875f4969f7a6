// Design symbol TextareaPopupDark: a text area.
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
        font.family: "Asap"
        font.pixelSize: 13
        font.weight: Font.Normal
        font.italic: false
        text: qsTr("Text")
        leftPadding: 8
        topPadding: 7
        rightPadding: 16
        bottomPadding: 9
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        lineHeightMode: Text.FixedHeight
        lineHeight: 14
    }
    disabledText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        font.family: "Asap"
        font.pixelSize: 13
        font.weight: Font.Normal
        font.italic: false
        text: qsTr("Text")
        leftPadding: 8
        topPadding: 7
        rightPadding: 16
        bottomPadding: 9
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
            source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__0A159B96-32C2-5ADD-9AAA-9B266B313151.png"
        }
        focusedBackground: ImageData {
            source: "qrc:/resources/Arbelo/UI/Sketch/images/focusedBackground__5F219756-F423-681B-5449-2EA610E81D7E.png"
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
                fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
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
