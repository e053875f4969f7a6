import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0

// The replay-speed chooser: its rows are the given `speeds` (Speed objects) sorted by a
// SortFilterSpeeds; the value of a row is the speed object and its text the speed's label.
DarkObjectComboBox {
    id: root

    property var speeds: null

    implicitWidth: 50
    implicitHeight: 20
    itemHeight: 20
    font: ArbeloTheme.smallButtonFont
    textRole: "label"
    valueRole: "qtObject"
    model: SortFilterSpeeds {
        sourceModel: root.speeds
    }
}
