import QtQuick
import RuvideviArbelo.UI 1.0

// Text field of the dark lists.
TextField {
    defaultBackgroundColor: ArbeloTheme.listBackground
    hoveredBackgroundColor: ArbeloTheme.listOver
    focusedBackgroundColor: ArbeloTheme.listPressed
    disabledBackgroundColor: ArbeloTheme.listBackground
    defaultTextColor: ArbeloTheme.listTextNormal
    focusedTextColor: ArbeloTheme.white
    placeholderTextColor: ArbeloTheme.grey5
    selectedTextColor: ArbeloTheme.white
}
