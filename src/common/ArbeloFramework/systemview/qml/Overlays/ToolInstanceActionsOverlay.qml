import QtQuick
import Arbelo.SystemView

// The buttons above a selected tool instance: lock (an open padlock, the tool's state), library,
// palette and delete.
Row {
    id: root
    property var instance: null
    spacing: 4
    visible: root.instance ? root.instance.selected && !root.instance.locked : false

    SystemViewButtonIconDark {
        themePalette: SystemViewTheme.palette
        objectName: "lockButton"
        text: "\u{1F513}"
        toolTipText: qsTr("Lock")
        onClicked: SystemViewManager.lockInstance(root.instance)
    }
    SystemViewButtonIconDark {
        themePalette: SystemViewTheme.palette
        objectName: "libraryButton"
        text: "\u25A4"
        toolTipText: qsTr("Open in library")
        visible: root.instance ? root.instance.canOpenLibrary : false
        onClicked: SystemViewManager.openLibrary(root.instance)
    }
    SystemViewButtonIconDark {
        themePalette: SystemViewTheme.palette
        objectName: "paletteButton"
        text: "\u2630"
        toolTipText: qsTr("Palette")
        visible: root.instance ? root.instance.canOpenPalette : false
        onClicked: SystemViewManager.openPalette(root.instance)
    }
    SystemViewButtonIconDark {
        themePalette: SystemViewTheme.palette
        objectName: "deleteButton"
        text: "\u2715"
        toolTipText: qsTr("Delete")
        onClicked: SystemViewManager.deleteInstance(root.instance)
    }
}
