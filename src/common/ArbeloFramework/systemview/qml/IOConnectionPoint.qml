import QtQuick
import Arbelo.SystemView

// The round connection point of an IO (the instance paints the dot; the point takes the pointer
// and shows the link being drawn and the drop feedback).
BaseConnectionPoint {
}
