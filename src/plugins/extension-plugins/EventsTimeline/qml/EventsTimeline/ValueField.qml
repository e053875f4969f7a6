import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit

// The value of an input, an output or an argument, by its value type: a field for integers,
// doubles and strings, a text area for data (hexadecimal digits, on as many lines as wanted), a
// true/false choice for booleans, nothing for impulsions. Typing keeps only what the type allows.
Item {
    id: valueField

    property int valueType: IOValueType.UNKNOWN
    property string text: ""
    readonly property bool isBool: valueType === IOValueType.BOOL
    readonly property bool isData: valueType === IOValueType.DATA
    readonly property bool hasValue: valueType !== IOValueType.IMPULSION && valueType !== IOValueType.UNKNOWN
    // Line breaks alone are no data.
    readonly property bool empty: (isData ? text.replace(/\n/g, "") : text) === ""
    // A number is whole ("-" or "." alone, or a sign after digits, are none).
    readonly property bool wellFormed: valueType === IOValueType.INTEGER ? /^-?\d+$/.test(text)
                                     : valueType === IOValueType.DOUBLE ? /^-?(\d+\.?\d*|\.\d+)$/.test(text)
                                     : true
    readonly property bool valid: !hasValue || (!empty && wellFormed)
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
    onTextChanged: {
        if (field.text !== text)
            field.text = text
        if (dataArea.text !== text)
            dataArea.text = text
    }
    implicitHeight: !hasValue ? 0 : isBool ? 26 : isData ? dataScroll.height + 16 : 42

    Kit.DarkTextField {
        id: field
        objectName: "valueField"
        visible: !valueField.isBool && !valueField.isData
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
    // Return starts a new line; the area grows with its lines up to five, then scrolls.
    ScrollView {
        id: dataScroll
        visible: valueField.isData
        width: parent.width
        height: Math.max(26, Math.min(dataArea.contentHeight + dataArea.topPadding + dataArea.bottomPadding, 96))
        TextArea {
            id: dataArea
            objectName: "dataField"
            wrapMode: TextEdit.WrapAnywhere
            color: "white"; font.pixelSize: 13
            selectByMouse: true
            topPadding: 4; bottomPadding: 4; leftPadding: 6
            background: Rectangle { color: dataArea.activeFocus ? "#3b3c44" : "#2c2d33" }
            Component.onCompleted: text = valueField.text
            onTextChanged: {
                if (text === valueField.text)
                    return
                const clean = valueField.filtered(text)
                if (clean !== text) {
                    const at = Math.max(0, cursorPosition - (text.length - clean.length))
                    text = clean
                    cursorPosition = at
                    return
                }
                valueField.text = clean
                valueField.edited()
            }
            onEditingFinished: valueField.edited()
        }
    }
    Text {
        objectName: "valueError"
        visible: !valueField.isBool && (valueField.empty || !valueField.wellFormed)
        y: valueField.isData ? dataScroll.height + 2 : 28
        text: valueField.empty ? "Cannot be empty"
            : valueField.valueType === IOValueType.INTEGER ? Kit.ArbeloMessages.integerErrorMessage
            : Kit.ArbeloMessages.doubleErrorMessage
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
