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
        model: SortFilterSnippets { sourceModel: section.library ? section.library.userSnippets : null }
        // The current snippet's row. The list scrolls it into view with an animation (which the
        // eye follows), then makes it the list's current item (which would make the list jump).
        readonly property int currentRow: section.controller && section.controller.currentSnippet
                                          ? model.indexOf(section.controller.currentSnippet) : -1
        onCurrentRowChanged: revealCurrent()
        onHeightChanged: revealCurrent()
        function revealCurrent() {
            reveal.stop()
            if (currentRow < 0) {
                currentIndex = -1
                return
            }
            const from = contentY
            positionViewAtIndex(currentRow, ListView.Contain)
            const to = contentY
            contentY = from
            if (to === from) {
                currentIndex = currentRow
                return
            }
            reveal.to = to
            reveal.start()
        }
        NumberAnimation {
            id: reveal
            target: list
            property: "contentY"
            duration: 200
            easing.type: Easing.OutQuad
            onFinished: list.currentIndex = list.currentRow
        }
        delegate: SnippetItem {
            width: list.width
            snippet: model.QtObject
            controller: section.controller
        }
    }
}
