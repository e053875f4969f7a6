import QtQuick
import RuvideviArbelo 1.0
import Snippets 1.0

// The built-in snippets: select and duplicate only.
Item {
    id: section

    property var controller: null
    property var library: null
    property real maximumHeight: 400

    height: Math.round(Math.min(list.contentHeight + 32 + 46, maximumHeight))

    Text { x: 16; height: 46; verticalAlignment: Text.AlignVCenter; text: "PREDEFINED SNIPPETS"; color: "#c8c8c8"; font.bold: true }
    ListView {
        id: list
        objectName: "predefinedSnippetsList"
        anchors { fill: parent; topMargin: 46 }
        clip: true
        keyNavigationWraps: true
        model: SortFilterSnippets { sourceModel: section.library ? section.library.predefinedSnippets : null }
        currentIndex: section.controller && section.controller.currentSnippet ? model.indexOf(section.controller.currentSnippet) : -1
        delegate: SnippetItem {
            width: list.width
            snippet: model.QtObject
            controller: section.controller
        }
    }
}
