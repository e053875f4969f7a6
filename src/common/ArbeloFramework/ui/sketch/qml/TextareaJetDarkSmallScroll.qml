// Design symbol TextareaJetDarkSmallScroll: a text area.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0
import QtQuick.Templates as T

SketchMaterialScrollableTextArea {
    id: root

    property alias verticalScrollbar: root.override_verticalScrollbar

    implicitWidth: 200
    implicitHeight: 20
    wrapMode: TextEdit.Wrap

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
        font.pixelSize: 12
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
    placeholder: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
        font.family: "Asap"
        font.pixelSize: 12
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
    defaultBackground: RectangleData {
        fillColor: ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2
        borderWidth: 0
        radius: 3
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
