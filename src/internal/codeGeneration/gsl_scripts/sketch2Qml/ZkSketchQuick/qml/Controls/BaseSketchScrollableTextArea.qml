// A text area in its own scroll view: as wide as the view while it wraps, else as wide as its text.
import QtQuick 2.15

BaseSketchTextAreaScrollView {
    id: control

    property alias textArea: textArea
    property alias text: textArea.text
    property alias wrapMode: textArea.wrapMode
    property alias readOnly: textArea.readOnly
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

    contentWidth: textArea.width
    contentHeight: textArea.implicitHeight

    BaseSketchTextArea {
        id: textArea

        width: wrapMode !== TextEdit.NoWrap ? control.width : implicitWidth
        height: control.height
    }
}
