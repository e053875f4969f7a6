// A scrollable text area drawn as material rectangles per state.
import QtQuick 2.15

BaseSketchTextAreaScrollView {
    id: control

    property alias textArea: textArea
    property alias text: textArea.text
    property alias wrapMode: textArea.wrapMode
    property alias defaultText: textArea.defaultText
    property alias hoveredText: textArea.hoveredText
    property alias focusedText: textArea.focusedText
    property alias disabledText: textArea.disabledText
    property alias selection: textArea.selection
    property alias selectionText: textArea.selectionText
    property alias placeholder: textArea.placeholder
    property alias tabChangesFocus: textArea.tabChangesFocus
    readonly property alias errorState: textArea.errorState
    property alias acceptInput: textArea.acceptInput
    property alias defaultBackground: textArea.defaultBackground
    property alias hoveredBackground: textArea.hoveredBackground
    property alias focusedBackground: textArea.focusedBackground
    property alias disabledBackground: textArea.disabledBackground

    contentWidth: textArea.width
    contentHeight: textArea.implicitHeight

    SketchMaterialTextArea {
        id: textArea

        width: wrapMode !== TextEdit.NoWrap ? control.width : implicitWidth
        height: control.height
    }
}
