import QtQuick
import Arbelo.UI.Sketch 1.0 as S

// The design's scroll bar.
S.Scrollbar {
}
