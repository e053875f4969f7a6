import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

// The library title and the list of library views; choosing one makes it current.
Item {
    id: root
    property var libraryEditor: null
    height: 104

    Image {
        x: 16; y: 16
        width: 32; height: 32
        source: "qrc:/resources/LibraryEditor/images/logo.png"
    }
    Text {
        objectName: "libraryTitle"
        x: 56; y: 20
        text: qsTr("Library").toUpperCase()
        font.family: "Asap"; font.pixelSize: 20; font.weight: Font.DemiBold
        color: "#17191E"
    }
    // The plug-in manager's library plug-ins, as the list's rows.
    readonly property var plugins: {
        const list = []
        const model = PluginManager.libraryPlugins
        for (let i = 0; i < model.count; ++i)
            list.push(model.get(i))
        return list
    }
    LightComboBox {
        id: combo
        objectName: "pluginsComboBox"
        x: 16; y: 60
        width: root.width - 32
        model: root.plugins
        textRole: "name"
        currentIndex: root.libraryEditor ? root.plugins.indexOf(root.libraryEditor.currentPlugin) : -1
        onActivated: (index) => { if (root.libraryEditor) root.libraryEditor.selectPlugin(root.plugins[index]) }
    }
}
