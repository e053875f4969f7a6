import QtQuick
import Arbelo.SystemView

// The name label of a class instance's IO.
IOLabel {
}
