import QtQuick
import Arbelo.SystemView

// A class instance's view with its header, background, agent and simulation feedback and the
// columns of its class and agent IOs (connection points and names), without trigger points or
// nested children: the container makes neither for an item that says so.
BasicClassInstanceViewItem {
    showsTriggers: false
    showsChildren: false
}
