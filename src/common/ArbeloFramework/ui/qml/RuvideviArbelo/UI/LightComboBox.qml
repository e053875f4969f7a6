import QtQuick
import RuvideviArbelo.UI 1.0

// Combo box of the light inspector.
BaseComboBox {
    defaultBackgroundColor: ArbeloTheme.inspectorFieldNormal
    hoveredBackgroundColor: ArbeloTheme.grey3
    pressedBackgroundColor: ArbeloTheme.grey4
    disabledBackgroundColor: ArbeloTheme.inspectorBackground
    defaultTextColor: ArbeloTheme.ombcolorDisconnected
}
