// Design symbol TextareaJetDarkScroll: a text area.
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

    property alias errorFeedback: errorFeedbackItem.partData
    property alias errorMessage: errorMessage
    property bool onlyOpenErrorPopupInActiveFocus: false
    property alias verticalScrollbar: root.override_verticalScrollbar

    implicitWidth: 200
    implicitHeight: 24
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
        lineHeight: 14
    }
    disabledText: TextData {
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
        lineHeight: 14
        opacity: 0.4
    }
    placeholder: TextData {
        textStyle: ArbeloUISketchTheme.currentTextDarkFilled
        color: ArbeloUISketchTheme.ombGreyGrey4InspectorPressed
        font.family: "Asap"
        font.pixelSize: 13
        font.weight: Font.Medium
        font.styleName: "Medium Italic"
        font.italic: true
        text: qsTr("Placeholder")
        leftPadding: 4
        topPadding: 3
        rightPadding: 12
        bottomPadding: 5
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
        textBehaviour: SketchTextBehaviour.FixedSize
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
        implicitHeight: 24
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2
            borderWidth: 0
            radius: 3
        }
        SketchControlMaterialPart {
            id: errorFeedbackItem
            objectName: "errorFeedbackItem"
            anchors.fill: parent
            visible: root.textArea.errorState
            partData: RectangleData {
                fillColor: "transparent"
                borderColor: ArbeloUISketchTheme.ombColorErrorOmb
                borderWidth: 1
                borderPosition: SketchBorderPosition.Inside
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

    // The error tooltip: open exactly while the component is visible, in a window, in error
    // and not suppressed (only with active focus when onlyOpenErrorPopupInActiveFocus is set).
    // (Read at each event rather than bound: a binding may be updated after the handler runs.)
    function _updateErrorMessage() {
        const suppressed = !root.textArea.errorState || (onlyOpenErrorPopupInActiveFocus && !root.textArea.activeFocus);
        if (suppressed || !visible || Window.window === null)
            errorMessage.close();
        else
            errorMessage.open();
    }
    onActiveFocusChanged: _updateErrorMessage()
    onVisibleChanged: _updateErrorMessage()
    // The tooltip learns of the new window after the component: it is told one turn later.
    Window.onWindowChanged: Qt.callLater(_updateErrorMessage)
    Connections {
        target: root.textArea
        function onErrorStateChanged() { root._updateErrorMessage(); }
        function onActiveFocusChanged() { root._updateErrorMessage(); }
    }

    UIElementsError {
        id: errorMessage
        objectName: "errorMessage"
        y: root.height - height + 23
    }
}
