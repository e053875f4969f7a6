// Design symbol TextareaRichtextTool: a text area.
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

    property alias verticalScrollbar: root.override_verticalScrollbar

    implicitWidth: 200
    implicitHeight: 20
    wrapMode: TextEdit.Wrap

    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextLightSimpleText
        font.family: "Asap"
        font.pixelSize: 12
        font.weight: Font.Normal
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        topPadding: 4
        rightPadding: 4
        bottomPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        textStyle: ArbeloUISketchTheme.currentTextLightSimpleText
        font.family: "Asap"
        font.pixelSize: 12
        font.weight: Font.Normal
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        topPadding: 4
        rightPadding: 4
        bottomPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
        opacity: 0.4
    }
    placeholder: TextData {
        textStyle: ArbeloUISketchTheme.currentTextLightSimpleText
        color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
        font.family: "Asap"
        font.pixelSize: 12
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

    background: Item {
        id: backgroundItem
        objectName: "backgroundItem"
        implicitWidth: 200
        implicitHeight: 20
    }

    // The vertical scroll bar, shown while the text is taller than the area.
    property T.ScrollBar override_verticalScrollbar: Scrollbar {
        parent: root
        x: root.width - width - (-10)
        y: root.topPadding
        width: 10
        height: root.availableHeight
        minimumSize: height > 0 ? Math.min(1, ArbeloUISketchTheme.scrollbarMinimumHandleLength / height) : 0
        policy: root.flickable.contentHeight > root.flickable.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
    }
    T.ScrollBar.vertical: override_verticalScrollbar
}
