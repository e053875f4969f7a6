import QtQuick
import Arbelo.SystemView

// A class instance's view with its header, background, agent and simulation feedback and the
// columns of its class and agent IOs, without trigger points or nested children: the container
// makes neither for an item that says so.
BasicClassInstanceViewItem {
    readonly property bool showsTriggers: false
    readonly property bool showsChildren: false
}
