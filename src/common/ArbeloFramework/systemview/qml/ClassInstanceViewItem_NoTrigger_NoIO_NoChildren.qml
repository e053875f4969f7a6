import QtQuick
import Arbelo.SystemView

// A class instance's view with its header, background, agent and simulation feedback only: no
// connection points, trigger points or nested children (the IO names stay painted on its look).
BasicClassInstanceViewItem {
    showsTriggers: false
    showsIOs: false
    showsChildren: false
}
