import QtQuick
import ZkSketchQuick.Controls 1.0
import Arbelo.UI.Sketch 1.0 as S
import RuvideviArbelo.UI 1.0

// A swatch of a free colour (`color`); `isDark` draws its checked ring for a dark background.
S.ToggleColorPicker1 {
    id: root
    antialiasing: UISettings.antialiasing

    property color color: "#2A2A2A"
    property bool isDark: false
    readonly property color _ring: isDark ? S.ArbeloUISketchTheme.grey3 : S.ArbeloUISketchTheme.grey6

    defaultBackground: RectangleData { fillColor: root.color; borderWidth: 0; radius: 7 }
    hoveredBackground: RectangleData { fillColor: root.color; borderWidth: 0; radius: 8 }
    pressedBackground: RectangleData { fillColor: root.color; borderWidth: 0; radius: 8 }
    checkedDefaultBackground: RectangleData { fillColor: root.color; borderColor: root._ring; borderWidth: 1; radius: 7 }
    checkedHoveredBackground: RectangleData { fillColor: root.color; borderColor: root._ring; borderWidth: 1; radius: 8 }
    checkedPressedBackground: RectangleData { fillColor: root.color; borderColor: root._ring; borderWidth: 1; radius: 8 }
}
