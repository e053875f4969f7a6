import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import Snippets 1.0

// The user's snippets: create, select, duplicate and delete.
Item {
    id: section

    property var controller: null
    property var library: null

    Text { x: 16; height: 46; verticalAlignment: Text.AlignVCenter; text: "CUSTOM SNIPPETS"; color: "#c8c8c8"; font.bold: true }
    Rectangle {
        objectName: "createSnippetButton"
        anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 11 }
        width: 24; height: 24; radius: 12; color: createArea.containsMouse ? "#f27c21" : "#3b3c45"
        Text { anchors.centerIn: parent; text: "+"; color: "white"; font.bold: true }
        MouseArea { id: createArea; anchors.fill: parent; hoverEnabled: true; onClicked: section.controller.createNewSnippet() }
        ToolTip.visible: createArea.containsMouse
        ToolTip.delay: 300
        ToolTip.text: "Create new snippet"
    }
    ListView {
        id: list
        objectName: "customSnippetsList"
        anchors { fill: parent; topMargin: 46 }
        clip: true
        keyNavigationWraps: true
        highlightMoveDuration: 200
        model: SortFilterSnippets { sourceModel: section.library ? section.library.userSnippets : null }
        currentIndex: section.controller && section.controller.currentSnippet ? model.indexOf(section.controller.currentSnippet) : -1
        onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
        onHeightChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
        delegate: SnippetItem {
            width: list.width
            snippet: model.QtObject
            controller: section.controller
        }
    }
}
