import QtQuick

// The centre of a QML library view, bound to the view 50 ms after the window's QML is complete.
Item {
    id: root
    property var libraryEditor: null
    readonly property var plugin: libraryEditor ? libraryEditor.currentPlugin : null
    readonly property bool loading: loader.status === Loader.Loading || (bound && loader.source != "" && loader.status === Loader.Null)
    property bool bound: false

    Timer {
        interval: 50
        running: true
        onTriggered: root.bound = true
    }
    Loader {
        id: loader
        objectName: "centerLoader"
        anchors.fill: parent
        asynchronous: true
        opacity: status === Loader.Ready ? 1 : 0
        source: root.bound && root.plugin && root.plugin.centerItemUrl ? root.plugin.centerItemUrl : ""
        onLoaded: {
            if (item.hasOwnProperty("libraryEditor"))
                item.libraryEditor = Qt.binding(() => root.libraryEditor)
            else
                console.warn("Root item is not a LibraryRootItem")
        }
    }
}
