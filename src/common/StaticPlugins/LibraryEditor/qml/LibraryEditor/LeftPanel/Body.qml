import QtQuick

// The current library view's left-side item, given the window's editor.
Item {
    id: root
    property var libraryEditor: null
    readonly property var plugin: libraryEditor ? libraryEditor.currentPlugin : null

    Loader {
        id: loader
        objectName: "leftSideLoader"
        anchors.fill: parent
        asynchronous: true
        source: root.plugin ? root.plugin.leftSideItemUrl : ""
        onLoaded: {
            if (item.hasOwnProperty("libraryEditor"))
                item.libraryEditor = Qt.binding(() => root.libraryEditor)
            else
                console.warn("Root item is not a LibraryRootItem")
        }
    }
}
