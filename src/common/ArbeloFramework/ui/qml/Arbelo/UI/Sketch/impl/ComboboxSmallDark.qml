import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The design's ComboboxSmallDark selecting the row whose value equals `initialValue` (an object) once
// complete and whenever the model or the initial value changes.
S.ComboboxSmallDark {
    id: root
    antialiasing: UISettings.antialiasing

    property var initialValue: null

    function selectInitialValue() {
        currentIndex = indexOfValue(initialValue);
    }

    Component.onCompleted: selectInitialValue()
    onInitialValueChanged: selectInitialValue()
    onModelChanged: selectInitialValue()
    onCountChanged: selectInitialValue()
}
