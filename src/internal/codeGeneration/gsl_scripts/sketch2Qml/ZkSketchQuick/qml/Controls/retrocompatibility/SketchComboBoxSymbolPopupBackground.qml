// Popup background of older generated combo boxes: a design symbol.
import QtQuick 2.15
import ZkSketchQuick.Controls.impl 1.0

SketchControlSymbolPart {
    id: part

    property alias override_popupBackground: part.contentItem
}
