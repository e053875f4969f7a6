// Design symbol TextfieldCondensedLargeHeader: a text field.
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
    property alias errorFeedback: errorFeedbackItem.partData
    property alias errorMessage: errorMessage
    property bool onlyOpenErrorPopupInActiveFocus: false
    property alias defaultBackground: backgroundItem.override_defaultBackground
    property alias focusedBackground: backgroundItem.override_focusedBackground

    implicitWidth: 200
    implicitHeight: 32

    defaultText: TextData {
        color: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
        font.family: "Asap Condensed"
        font.pixelSize: 24
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        rightPadding: 4
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textBehaviour: SketchTextBehaviour.FixedSize
    }
    disabledText: TextData {
        color: ArbeloUISketchTheme.ombGreyGrey10DarkEditedPressed
        font.family: "Asap Condensed"
        font.pixelSize: 24
        font.weight: Font.Bold
        font.styleName: "Bold"
        font.italic: false
        text: qsTr("Text")
        leftPadding: 4
        rightPadding: 4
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

    background: SketchTextFieldSymbolFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 200
        implicitHeight: 32
        override_defaultBackground: UIElementsBackgroundDefaultBackground {
            implicitWidth: 200
            implicitHeight: 32
        }
        override_focusedBackground: UIElementsBackgroundFocusedBackground {
            implicitWidth: 200
            implicitHeight: 32
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.ombGreyGrey3InspectorHover
                borderWidth: 0
                opacity: 0.25
                radius: 3
            }
        }
        SketchControlMaterialPart {
            id: errorFeedbackItem
            objectName: "errorFeedbackItem"
            anchors.fill: parent
            visible: root.errorState
            partData: RectangleData {
                fillColor: "transparent"
                borderColor: ArbeloUISketchTheme.ombColorErrorOmb
                borderWidth: 1
                borderPosition: SketchBorderPosition.Inside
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

    UIElementsErrorRight {
        id: errorMessage
        objectName: "errorMessage"
        x: root.width
        y: 7
    }
}
