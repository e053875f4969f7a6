import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// The design's scroll bar, its handle never shorter than the theme's minimum handle length.
S.Scrollbar {
    minimumHandleLength: S.ArbeloUISketchTheme.scrollbarMinimumHandleLength
}
