import QtQuick

// What a text field shows of an entry it refused: red text and a red border until the text is
// edited again or the field loses the focus (`left` then tells the field to show its value again).
// The colours are those of a field on the window's dark ground, or on a light one (`dark` false).
QtObject {
    id: handler
    property Item textField: null
    property bool dark: true
    property bool refused: false
    signal left()

    readonly property bool focused: textField ? textField.activeFocus : false
    readonly property color textColor: refused ? "#ff5252" : dark ? "#e0e0e0" : "#202020"
    readonly property color borderColor: refused ? "#ff5252"
        : focused ? (dark ? "#6a6c74" : "#808080") : (dark ? "#4a4c54" : "#c0c0c0")
    readonly property color backgroundColor: !focused ? "transparent" : dark ? "#202125" : "#ffffff"

    function refuse() { refused = true }
    function clear() { refused = false }

    property Connections _watch: Connections {
        target: handler.textField
        function onTextEdited() { handler.clear() }
        function onActiveFocusChanged() {
            if (!handler.textField.activeFocus) {
                handler.clear()
                handler.left()
            }
        }
    }
}
