// A class instance's palette as the editor shows it: in the framework's palette window, the size
// of its content, at the top left of an area of the view.
import QtQuick
import "qrc:/qml/Arbelo/SystemView/Popups"

Item {
    id: area
    property var instance: null
    property url paletteUrl
    width: 1100; height: 900

    InstancePalette {
        objectName: "paletteWindow"
        x: 12; y: 12
        instance: area.instance
        paletteContainer.source: area.paletteUrl
    }
}
