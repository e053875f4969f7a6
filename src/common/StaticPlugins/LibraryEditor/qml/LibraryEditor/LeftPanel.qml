import QtQuick
import "LeftPanel"

// The left panel: header (logo, title, list of library views) above the current view's left item.
Rectangle {
    id: root
    property var libraryEditor: null
    color: "#F2F3F5"

    Header {
        id: header
        width: parent.width
        libraryEditor: root.libraryEditor
    }
    Body {
        y: header.height
        width: parent.width
        height: parent.height - header.height
        libraryEditor: root.libraryEditor
    }
    Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: "#D6D8DD" }
}
