import QtQuick
import RuvideviArbelo.UI 1.0

// Validating text field of the dark lists.
TextFieldErrorHandler {
    defaultBackgroundColor: ArbeloTheme.listBackground
    hoveredBackgroundColor: ArbeloTheme.listOver
    focusedBackgroundColor: ArbeloTheme.listPressed
    disabledBackgroundColor: ArbeloTheme.listBackground
    defaultTextColor: ArbeloTheme.listTextNormal
    focusedTextColor: ArbeloTheme.white
    placeholderTextColor: ArbeloTheme.grey5
    selectedTextColor: ArbeloTheme.white
}
