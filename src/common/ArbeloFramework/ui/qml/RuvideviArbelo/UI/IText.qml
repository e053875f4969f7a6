import QtQuick
import RuvideviArbelo.UI 1.0

// A label with the regular font and the lists' text colour, wrapped and elided on the right;
// hidden while empty.
Text {
    font: ArbeloTheme.regularTextFont
    color: ArbeloTheme.listTextNormal
    wrapMode: Text.WordWrap
    elide: Text.ElideRight
    visible: text.length > 0
    antialiasing: UISettings.antialiasing
}
