import QtQuick
import RuvideviArbelo 1.0
import Snippets 1.0

// The built-in snippets: select and duplicate only.
Item {
    id: section

    property var controller: null
    property var library: null
    // The list's largest height (the panel gives half of its own).
    property real maximumHeight: 400

    height: 46 + list.height

    Text { x: 16; height: 46; verticalAlignment: Text.AlignVCenter; text: "PREDEFINED SNIPPETS"; color: "#c8c8c8"; font.bold: true }
    ListView {
        id: list
        objectName: "predefinedSnippetsList"
        y: 46
        width: parent.width
        // Its content and 32 px more, at most maximumHeight.
        height: Math.round(Math.min(contentHeight + 32, section.maximumHeight))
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
