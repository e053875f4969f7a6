import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit

// The value of an input, an output or an argument, by its value type: a field for integers,
// doubles, strings and data (hexadecimal), a true/false choice for booleans, nothing for
// impulsions. Typing keeps only what the type allows.
Item {
    id: valueField

    property int valueType: IOValueType.UNKNOWN
    property string text: ""
    readonly property bool isBool: valueType === IOValueType.BOOL
    readonly property bool hasValue: valueType !== IOValueType.IMPULSION && valueType !== IOValueType.UNKNOWN
    readonly property bool valid: !hasValue || text !== ""
    signal edited()

    // The value to send: numbers for numeric types, a boolean, else the text.
    function typedValue() {
        switch (valueType) {
        case IOValueType.INTEGER: return parseInt(text)
        case IOValueType.DOUBLE: return parseFloat(text)
        case IOValueType.BOOL: return text === "true"
        case IOValueType.IMPULSION: return ""
        default: return text
        }
    }
    function filtered(typed) {
        switch (valueType) {
        case IOValueType.INTEGER: return typed.replace(/[^0-9-]/g, "")
        case IOValueType.DOUBLE: return typed.replace(/,/g, ".").replace(/[^0-9.\-]/g, "")
        case IOValueType.DATA: return typed.replace(/[^0-9a-fA-F\n]/g, "")
        default: return typed
        }
    }

    visible: hasValue
    onTextChanged: if (field.text !== text) field.text = text
    implicitHeight: hasValue ? (isBool ? 26 : 42) : 0

    Kit.DarkTextField {
        id: field
        objectName: "valueField"
        visible: !valueField.isBool
        width: parent.width; height: 26
        Component.onCompleted: text = valueField.text
        onTextEdited: {
            const clean = valueField.filtered(text)
            if (clean !== text)
                text = clean
            valueField.text = clean
            valueField.edited()
        }
        onEditingFinished: valueField.edited()
    }
    Text {
        visible: !valueField.isBool && valueField.text === ""
        y: 28
        text: "Cannot be empty"
        color: "#e0564b"; font.pixelSize: 11
    }
    ChoiceBox {
        objectName: "boolChoice"
        visible: valueField.isBool
        width: parent.width
        options: ["true", "false"]
        chosen: valueField.text
        placeholder: "Select a value"
        onPicked: (value) => { valueField.text = value; valueField.edited() }
    }
}
