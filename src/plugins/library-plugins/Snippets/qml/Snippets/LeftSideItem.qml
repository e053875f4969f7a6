import QtQuick
import Arbelo.Library 1.0
import RuvideviArbelo 1.0
import Snippets 1.0

// The left side of the snippets view: the predefined snippets, then the user's own.
LibraryRootItem {
    id: root

    // libraryEditor: the library window; its current controller drives the panel when it is a
    // snippets controller.
    property var controller: (libraryEditor && libraryEditor.currentController instanceof Snippets)
                             ? libraryEditor.currentController : null
    property var library: SystemDocumentHandler.document ? SystemDocumentHandler.document.library : null

    objectName: "snippetsLeftSideItem"

    implicitWidth: 300

    Rectangle { anchors.fill: parent; color: "#26272b" }
    Rectangle { id: topSeparator; y: 44; width: parent.width; height: 1; color: "#3b3c45" }
    SectionPredefinedSnippets {
        id: predefined
        anchors { top: topSeparator.bottom; left: parent.left; right: parent.right }
        controller: root.controller
        library: root.library
        maximumHeight: Math.round(root.height / 2)
    }
    Rectangle { id: middleSeparator; anchors.top: predefined.bottom; width: parent.width; height: 1; color: "#3b3c45" }
    SectionCustomSnippets {
        anchors { top: middleSeparator.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        controller: root.controller
        library: root.library
    }
}
