import QtQuick
import Arbelo.SystemView

// A class instance's view with its header, background, agent and simulation feedback only: the
// container makes no connection points, trigger points or nested children for it.
BasicClassInstanceViewItem {
    readonly property bool showsTriggers: false
    readonly property bool showsIOs: false
    readonly property bool showsChildren: false
}
