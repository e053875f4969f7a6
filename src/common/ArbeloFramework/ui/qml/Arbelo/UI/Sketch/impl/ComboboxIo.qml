import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

// The chooser of an IO value type: rows are the types with their names; UNKNOWN (the default
// initial value) shows the placeholder.
LightComboBox {
    id: root
    antialiasing: UISettings.antialiasing

    property int initialValue: IOValueType.UNKNOWN

    function selectInitialValue() {
        currentIndex = initialValue === IOValueType.UNKNOWN ? -1 : indexOfValue(initialValue);
    }

    textRole: "text"
    valueRole: "value"
    model: [
        { text: "INTEGER", value: IOValueType.INTEGER },
        { text: "DOUBLE", value: IOValueType.DOUBLE },
        { text: "STRING", value: IOValueType.STRING },
        { text: "BOOL", value: IOValueType.BOOL },
        { text: "IMPULSION", value: IOValueType.IMPULSION },
        { text: "DATA", value: IOValueType.DATA }
    ]

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
}
