import QtQuick
import ZkQuick.Controls 1.0
import RuvideviArbelo.UI 1.0

// A 20 x 20 power button; `useOffStateVisual` gives it the transparent look of the off state.
// `opacityActivated` fades it in and out, and it is enabled only while visible.
ZkTextButton {
    id: root

    property bool useOffStateVisual: false
    property bool opacityActivated: true

    implicitWidth: 20
    implicitHeight: 20
    padding: 0
    radius: 10
    text: OmbarbeloFont.iconPower
    font: OmbarbeloFont.font
    defaultBackgroundColor: useOffStateVisual ? "transparent" : ArbeloTheme.orange2
    hoveredBackgroundColor: useOffStateVisual ? ArbeloTheme.colorWithAlpha(ArbeloTheme.grey5, 0.4) : ArbeloTheme.orange3
    pressedBackgroundColor: useOffStateVisual ? ArbeloTheme.grey6 : ArbeloTheme.orange4
    defaultBorderColor: useOffStateVisual ? ArbeloTheme.grey5 : defaultBackgroundColor
    defaultBorderWidth: useOffStateVisual ? 1 : 0
    focusedBorderWidth: defaultBorderWidth
    defaultTextColor: useOffStateVisual ? ArbeloTheme.grey5 : ArbeloTheme.white
    pressedTextColor: ArbeloTheme.white
    opacity: opacityActivated ? 1 : 0
    visible: opacity > 0
    enabled: visible
    antialiasing: UISettings.antialiasing

    Behavior on opacity {
        NumberAnimation { duration: ArbeloTheme.motion.duration.slow }
    }
}
