// A class instance's palette as the editor shows it: in the framework's palette window, the size
// of its content, at the top left of an area of the view.
import QtQuick
import ZkQuick 1.0
import "qrc:/qml/Arbelo/SystemView/Popups"

Item {
    id: area
    property var instance: null
    property url paletteUrl
    // The Escape presses that the palette's content leaves to the view (which closes the palette).
    property int escapesLeft: 0
    width: 1100; height: 900
    Keys.onEscapePressed: ++escapesLeft

    InstancePalette {
        objectName: "paletteWindow"
        x: 12; y: 12
        instance: area.instance
        paletteContainer.source: area.paletteUrl
    }
    // The toolkit's layer, in which the shared tooltips open, over the whole window as in the editor.
    ZkLayer { anchors.fill: parent }
}
