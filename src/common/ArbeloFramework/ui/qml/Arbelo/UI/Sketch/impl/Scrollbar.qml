import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import RuvideviArbelo.UI 1.0

// The design's scroll bar, its handle never shorter than the theme's minimum handle length.
S.Scrollbar {
    antialiasing: UISettings.antialiasing
    minimumHandleLength: S.ArbeloUISketchTheme.scrollbarMinimumHandleLength
}
