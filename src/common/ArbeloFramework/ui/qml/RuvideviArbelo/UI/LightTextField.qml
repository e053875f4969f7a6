import QtQuick
import RuvideviArbelo.UI 1.0

// Text field of the light inspector.
TextField {
    defaultBackgroundColor: ArbeloTheme.inspectorFieldNormal
    hoveredBackgroundColor: ArbeloTheme.grey3
    focusedBackgroundColor: ArbeloTheme.white
    disabledBackgroundColor: ArbeloTheme.inspectorBackground
    defaultTextColor: ArbeloTheme.ombcolorDisconnected
    focusedTextColor: ArbeloTheme.ombcolorTextEdited
}
