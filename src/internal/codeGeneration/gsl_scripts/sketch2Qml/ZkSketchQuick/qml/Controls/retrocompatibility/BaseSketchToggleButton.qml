// Base of the legacy all-in-one toggle buttons.
import QtQuick 2.15
import ZkSketchQuick.Controls 1.0

SketchToggleButton {
}
