// A scrollable text area showing one design symbol per state.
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
    property alias override_defaultBackground: textArea.override_defaultBackground
    property alias override_hoveredBackground: textArea.override_hoveredBackground
    property alias override_focusedBackground: textArea.override_focusedBackground
    property alias override_disabledBackground: textArea.override_disabledBackground

    contentWidth: textArea.width
    contentHeight: textArea.implicitHeight

    SketchSymbolTextArea {
        id: textArea

        width: wrapMode !== TextEdit.NoWrap ? control.width : implicitWidth
        height: control.height
    }
}
