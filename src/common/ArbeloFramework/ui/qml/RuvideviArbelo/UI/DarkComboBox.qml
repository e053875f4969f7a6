import QtQuick
import RuvideviArbelo.UI 1.0

// Combo box of the dark lists.
BaseComboBox {
    defaultBackgroundColor: ArbeloTheme.listBackground
    hoveredBackgroundColor: ArbeloTheme.listOver
    pressedBackgroundColor: ArbeloTheme.listPressed
    disabledBackgroundColor: ArbeloTheme.listBackground
    defaultTextColor: ArbeloTheme.listTextNormal
    disabledTextColor: ArbeloTheme.grey6
    placeholderTextColor: ArbeloTheme.grey5
    indicatorColor: ArbeloTheme.listTextNormal
    listBackgroundColor: ArbeloTheme.grey8
    listBorderColor: ArbeloTheme.grey7
    hoveredItemColor: ArbeloTheme.grey7
    pressedItemColor: ArbeloTheme.grey10
    selectedItemColor: ArbeloTheme.grey9
    itemTextColor: ArbeloTheme.listTextNormal
}
