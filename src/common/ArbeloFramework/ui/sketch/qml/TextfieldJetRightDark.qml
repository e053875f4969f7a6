// Design symbol TextfieldJetRightDark: a text field.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0

BaseSketchTextField {
    id: root

    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias errorMessage: errorMessage
    property bool onlyOpenErrorPopupInActiveFocus: false

    implicitWidth: 100
    implicitHeight: 24

    defaultText: TextData {
        textStyle: ArbeloUISketchTheme.textToolRempli
        color: ArbeloUISketchTheme.ombColorWhite
        font.family: "JetBrains Mono"
        font.pixelSize: 18
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 5
        rightPadding: 5
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        textStyle: ArbeloUISketchTheme.textToolRempli
        color: ArbeloUISketchTheme.ombColorWhite
        font.family: "JetBrains Mono"
        font.pixelSize: 18
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 5
        rightPadding: 5
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
        opacity: 0.4
    }
    selection: RectangleData {
        fillColor: ArbeloUISketchTheme.ombColorOrangeOmbLight
        borderWidth: 0
        opacity: 0.4
    }

    background: SketchTextFieldMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 100
        implicitHeight: 24
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2
            borderWidth: 0
            radius: 3
        }
        disabledBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey7
            borderWidth: 0
            radius: 3
        }
        focusedBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey8DarkBkgOver
            borderWidth: 0
            radius: 3
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey9Dark2Bkg
                borderWidth: 0
                opacity: 0.25
                radius: 3
            }
        }
    }

    // The error tooltip: open exactly while the component is visible, in a window, in error
    // and not suppressed (only with active focus when onlyOpenErrorPopupInActiveFocus is set).
    // (Read at each event rather than bound: a binding may be updated after the handler runs.)
    function _updateErrorMessage() {
        const suppressed = !root.errorState || (onlyOpenErrorPopupInActiveFocus && !root.activeFocus);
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
        target: root
        function onErrorStateChanged() { root._updateErrorMessage(); }
        function onActiveFocusChanged() { root._updateErrorMessage(); }
    }

    UIElementsError {
        id: errorMessage
        objectName: "errorMessage"
        y: root.height - height + 23
    }
}
