import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import RuvideviArbelo.UI 1.0

// The design's monospaced dark text area, at least 24 pixels tall or as tall as its text.
S.TextareaJetDark {
    antialiasing: UISettings.antialiasing
    implicitHeight: Math.max(24, contentHeight + topPadding + bottomPadding)
}
