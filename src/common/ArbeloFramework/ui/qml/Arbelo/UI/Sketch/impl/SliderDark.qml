import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import RuvideviArbelo.UI 1.0

// The design's dark slider.
S.SliderDark {
    antialiasing: UISettings.antialiasing
}
