import QtQuick
import RuvideviArbelo.UI 1.0

// Selects the row whose value equals `initialValue` (object) once complete and whenever the
// model or the initial value changes.
DarkComboBox {
    id: root

    property var initialValue: null

    function selectInitialValue() {
        currentIndex = indexOfValue(initialValue);
    }

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onModelChanged: selectInitialValue()
    onCountChanged: selectInitialValue()
}
