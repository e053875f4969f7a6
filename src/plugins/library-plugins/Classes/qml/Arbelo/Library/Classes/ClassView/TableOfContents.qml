import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0
import ZkQuick 1.0
import "Misc"

// Table of contents of a class page: one entry per block, grouped by section.
Rectangle {
    id: root

    property Classes controller: null
    property ClassDocument document: null
    property var packageOrClass: null
    property var sectionTops: ({})
    property var sectionBottoms: ({})
    property var nextSections: ({})
    property var firstIndexes: ({})

    // Bumped whenever a header registers its place again, so that the bounds of the rows follow.
    property int positionsRevision: 0

    function registerMinMaxSection(sectionName, minY, height) {
        const top = Math.max(0, minY);
        if (sectionTops[sectionName] === top && sectionBottoms[sectionName] === top + height)
            return;
        sectionTops[sectionName] = top;
        sectionBottoms[sectionName] = top + height;
        ++positionsRevision;
    }
    function getTopYOfSection(sectionName, extraFlag) { return sectionName in sectionTops ? sectionTops[sectionName] : -1; }
    function getBottomYOfSection(sectionName, extraFlag) { return sectionName in sectionBottoms ? sectionBottoms[sectionName] : -1; }
    function registerNextSection(section, nextSection) { nextSections[section] = nextSection; }
    function getNextSection(sectionName) { return nextSections[sectionName]; }
    function registerFirstSectionBlockIndex(section, index) { firstIndexes[section] = index; }
    function getFirstSectionBlockIndex(section) { return section in firstIndexes ? firstIndexes[section] : 0; }

    // The row of the header block of the section that holds row `index`.
    function sectionStart(index, sectionName) {
        let i = index;
        while (i > 0 && root.document.sectionsBlocks.get(i - 1).section === sectionName)
            --i;
        return i;
    }

    implicitWidth: 250
    color: ArbeloUISketchTheme.grey1

    ScrollNDragList {
        id: listView
        objectName: "tableOfContentsList"
        anchors.fill: parent
        anchors.topMargin: 4
        parentItemWhenDragged: root
        model: root.document ? root.document.sectionsBlocks : null
        section.property: "section"
        section.criteria: ViewSection.FullString
        section.delegate: TableOfContentsSectionHeader {
            id: header
            width: listView.width
            classSection: root.document ? root.document.getSection(section, root.document.isReady) : null
            onClicked: if (classSection && root.document) root.document.autoScrollToSection(classSection)
            // The header's place in the coordinates of the item that dragged rows move in.
            function registerPlace() { root.registerMinMaxSection(section, header.mapToItem(root, 0, 0).y, header.height) }
            onYChanged: registerPlace()
            onHeightChanged: registerPlace()
            Component.onCompleted: registerPlace()
            Connections {
                target: listView
                function onContentYChanged() { header.registerPlace() }
                function onContentHeightChanged() { header.registerPlace() }
            }
        }
        delegate: ScrollNDragListItem {
            id: entry
            required property var model
            readonly property var classSection: root.document && entry.model.qtObject
                                                ? root.document.getSection(entry.model.qtObject.section, root.document.isReady) : null
            // Only an element that shares its section with others, of an editable element, moves.
            readonly property bool movable: classSection !== null && classSection.count > 1
                                            && root.packageOrClass !== null && !root.packageOrClass.immutable
            dragEnabled: movable
            readonly property string sectionName: entry.model.qtObject ? entry.model.qtObject.section : ""
            // A dragged row stays between its own section's header and the next section's.
            forceMinY: {
                root.positionsRevision;
                return root.getBottomYOfSection(sectionName);
            }
            forceMaxY: {
                root.positionsRevision;
                const next = root.getNextSection(sectionName);
                const top = next !== undefined ? root.getTopYOfSection(next) : -1;
                return top >= 0 ? Math.max(forceMinY, top - container.height) : -1;
            }
            function registerSectionLinks() {
                if (ListView.previousSection !== ListView.section)
                    root.registerFirstSectionBlockIndex(sectionName, index);
                if (ListView.nextSection !== ListView.section) {
                    root.registerNextSection(sectionName, ListView.nextSection);
                    ++root.positionsRevision;
                }
            }
            // A row that can move: the page shows its block once the press ends without a move
            // (after a move, at its new place).
            onTapped: if (root.document) root.document.autoScrollToIndex(entry.index, true)
            onIndexChanged: registerSectionLinks()
            Component.onCompleted: registerSectionLinks()
            onUpdateItemModelIndex: (from, to) => {
                if (!movable || !root.document)
                    return;
                const first = root.sectionStart(from, entry.model.qtObject.section) + 1;
                root.registerFirstSectionBlockIndex(entry.model.qtObject.section, first - 1);
                const last = first + classSection.count - 1;
                const target = Math.max(first, Math.min(last, to));
                if (target !== from)
                    container.updateBlockIndex(from - first, target - first);
                root.document.autoScrollToIndex(target, true);
            }
            ClassBlockEntryContainer {
                id: container
                objectName: "tocEntry_" + entry.index
                width: listView.width
                controller: root.controller
                packageOrClass: root.packageOrClass
                block: entry.model.qtObject
                dragged: entry.isDragged
                hovered: entryHover.hovered
                parentItemWhenDragged: root
                listViewToScroll: listView
                source: root.controller ? root.controller.getSectionBlockTableOfContentsEntryUrl(entry.model.qtObject, root.packageOrClass) : ""
                onAutoScrollTo: if (root.document) root.document.autoScrollToIndex(entry.index, true)
                // A row that cannot move: the page shows its block as soon as the row is pressed;
                // the press goes on to the list, which a drag from here scrolls.
                TapHandler {
                    enabled: !entry.canBeDragged
                    onPressedChanged: if (pressed) container.autoScrollTo()
                }
                HoverHandler { id: entryHover }
                // Under the last row of a section, a 1-px line closes the section.
                Rectangle {
                    objectName: "tocSectionSeparator"
                    z: 1 // over the entry, which fills its row
                    visible: entry.ListView.nextSection !== entry.ListView.section
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: ArbeloUISketchTheme.missingSwatch9F9F9F
                }
            }
        }
    }

    // The drag handle of the hovered or dragged entry, laid over the entry's left strip (it
    // follows a dragged row, which is reparented to this item); hidden for immutable elements,
    // light while its entry is dragged. Hovering it keeps it shown.
    ZkOverlayItem {
        id: dragOverlay
        objectName: "dragBlockOverlay"
        group: "drag_block"
        z: 1000
        customFlag: handleHover.hovered
        HoverHandler { id: handleHover }
        DragHandlerIcon {
            objectName: "dragHandle"
            anchors.fill: parent
            visible: dragOverlay.target !== null && !dragOverlay.target.immutable
            light: dragOverlay.target !== null && dragOverlay.target.dragged
        }
    }
}
