import QtQuick
import RuvideviArbelo.UI 1.0

// Selects the row whose value equals `initialValue` (enumeration; -1: none) once complete and whenever the
// model or the initial value changes.
LightComboBox {
    id: root

    property int initialValue: -1

    function selectInitialValue() {
        currentIndex = initialValue === -1 ? -1 : indexOfValue(initialValue);
    }

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onModelChanged: selectInitialValue()
    onCountChanged: selectInitialValue()
}
