import QtQuick
import RuvideviArbelo.UI 1.0

// Selects the row whose value equals `initialValue` (string) once complete and whenever the
// model or the initial value changes.
DarkComboBox {
    id: root

    property string initialValue: ""

    function selectInitialValue() {
        currentIndex = indexOfValue(initialValue);
    }

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onModelChanged: selectInitialValue()
    onCountChanged: selectInitialValue()
}
