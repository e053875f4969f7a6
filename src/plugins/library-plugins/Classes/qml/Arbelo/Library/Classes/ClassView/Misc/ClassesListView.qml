import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView 1.0
import Arbelo.UI.Sketch 1.0 as S

// Blocks of a page, grouped under sticky section headers. Up to 55 rows every row is created and
// expanded (column mode); above, rows are created lazily and start collapsed (list mode).
Item {
    id: root

    property Classes controller: null
    property ClassDocument document: null
    property var packageOrClass: null
    readonly property int rowThreshold: 55
    readonly property int sectionHeaderHeight: 34
    property bool listMode: false

    function onSectionClicked(section, classSection) {
        if (controller)
            controller.handleSectionClicked(section, classSection);
    }

    Connections {
        target: root.document
        function onAboutToLoad() {
            listView.model = null;
        }
        function onIsReadyChanged() {
            root.listMode = root.document.sectionsBlocks.count > root.rowThreshold;
            listView.model = root.document.sectionsBlocks;
        }
        function onAutoScrollToIndex(index, expand) {
            repositioning.stop();
            if (root.listMode && !listView.itemAtIndex(index)) {
                // Rows not yet created: collapsed rows keep the view's estimate of heights right.
                for (const child of listView.contentItem.children)
                    if (child.isExpanded !== undefined)
                        child.isExpanded = false;
            }
            root.positionAt(index);
            if (expand && root.listMode) {
                const row = listView.itemAtIndex(index);
                if (row)
                    row.isExpanded = true;
            }
            if (root.listMode) {
                repositioning.index = index;
                repositioning.start();
            }
        }
    }

    // The row at the top, below the sticky header of its section.
    function positionAt(index) {
        listView.positionViewAtIndex(index, ListView.Beginning);
        const below = listView.contentHeight - listView.contentY;
        if (root.listMode ? below > listView.height : below >= listView.height)
            listView.contentY = Math.max(0, listView.contentY - root.sectionHeaderHeight);
    }

    // Blocks always shown distort the first estimate: once more, 50 ms later.
    Timer {
        id: repositioning
        property int index: -1
        interval: 50
        onTriggered: root.positionAt(index)
    }

    ListView {
        id: listView
        objectName: "blockList"
        width: parent.width
        height: Math.min(parent.height, contentHeight)
        model: root.document ? root.document.sectionsBlocks : null
        cacheBuffer: root.listMode ? 20 : 2000000000
        clip: contentY > 0
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        section.property: "section"
        section.criteria: ViewSection.FullString
        section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
        section.delegate: ClassesSectionHeader {
            width: listView.width
            controller: root.controller
            classSection: root.document ? root.document.getSection(section, root.document.isReady) : null
            readOnly: root.packageOrClass ? root.packageOrClass.immutable : true
            onClicked: root.onSectionClicked(section, classSection)
        }
        // The kit's scroll bar; in the list mode the handle keeps a large minimum, the estimate of
        // the rows not yet created being rough.
        ScrollBar.vertical: S.Scrollbar {
            objectName: "blockListScrollbar"
            policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            minimumSize: root.listMode ? 0.4 : 0
        }

        delegate: ClassBlockContainer {
            id: blockContainer
            width: listView.width
            controller: root.controller
            packageOrClass: root.document ? root.document.packageOrClass : null
            block: model.qtObject
            isExpanded: !root.listMode
            source: root.document && root.controller ? root.controller.getSectionBlockUrl(model.qtObject, root.document.packageOrClass) : ""
            isLastBlockInSection: ListView.nextSection !== ListView.section
            isLastBlockInList: index === listView.count - 1
            visibleY: listView.contentY + root.sectionHeaderHeight - y
            Component.onCompleted: {
                if (root.controller && root.controller.newItemIncomingInList) {
                    focusBlockOnAdd();
                    root.controller.newItemIncomingInList = false;
                }
            }
        }
    }
}
