import QtQuick
import Arbelo.SystemView

// The connection point of a class instance's trigger input or output, where the instance paints
// it (left or right of the header's bottom; the painted look draws its diamond): links are drawn
// out of it and dropped on it as for IOs.
IOConnectionPoint {
    objectName: io && io.isInput ? "trigger_in" : "trigger_out"
    pointVisible: false
}
