import QtQuick
import Arbelo.SystemView
import Arbelo.SystemView.Palette

// The palette of a class instance without one of its plug-in: the information page (class and
// comment) under its name.
ClassInstancePaletteItem {
    id: root
    ClassInstanceInfoPage {
        objectName: "infoPage"
        width: parent ? parent.width : 0
        instance: root.instance
    }
}
