import QtQuick
import RuvideviArbelo.UI 1.0

// Selects the row whose value equals `initialValue` (boolean) once complete and whenever the
// model or the initial value changes.
LightComboBox {
    id: root

    property bool initialValue: false

    function selectInitialValue() {
        currentIndex = indexOfValue(initialValue);
    }

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onModelChanged: selectInitialValue()
    onCountChanged: selectInitialValue()
}
