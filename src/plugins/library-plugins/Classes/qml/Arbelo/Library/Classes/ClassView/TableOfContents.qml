import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.UI.Sketch 1.0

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

    function registerMinMaxSection(sectionName, minY, height) {
        sectionTops[sectionName] = Math.max(0, minY);
        sectionBottoms[sectionName] = Math.max(0, minY) + height;
    }
    function getTopYOfSection(sectionName, extraFlag) { return sectionName in sectionTops ? sectionTops[sectionName] : -1; }
    function getBottomYOfSection(sectionName, extraFlag) { return sectionName in sectionBottoms ? sectionBottoms[sectionName] : -1; }
    function registerNextSection(section, nextSection) { nextSections[section] = nextSection; }
    function getNextSection(sectionName) { return nextSections[sectionName]; }
    function registerFirstSectionBlockIndex(section, index) { firstIndexes[section] = index; }
    function getFirstSectionBlockIndex(section) { return section in firstIndexes ? firstIndexes[section] : 0; }

    implicitWidth: 250
    color: ArbeloUISketchTheme.grey1

    ListView {
        id: listView
        objectName: "tableOfContentsList"
        anchors.fill: parent
        anchors.topMargin: 4
        clip: true
        model: root.document ? root.document.sectionsBlocks : null
        section.property: "section"
        section.criteria: ViewSection.FullString
        section.delegate: TableOfContentsSectionHeader {
            width: listView.width
            classSection: root.document ? root.document.getSection(section, root.document.isReady) : null
            onClicked: if (classSection && root.document) root.document.autoScrollToSection(classSection)
        }
        delegate: ClassBlockEntryContainer {
            width: listView.width
            controller: root.controller
            packageOrClass: root.packageOrClass
            block: model.qtObject
            parentItemWhenDragged: listView
            listViewToScroll: listView
            source: root.controller ? root.controller.getSectionBlockTableOfContentsEntryUrl(model.qtObject, root.packageOrClass) : ""
            Component.onCompleted: {
                if (ListView.previousSection !== ListView.section)
                    root.registerFirstSectionBlockIndex(ListView.section, index);
                if (ListView.nextSection !== ListView.section)
                    root.registerNextSection(ListView.section, ListView.nextSection);
            }
            onAutoScrollTo: if (root.document) root.document.autoScrollToIndex(index, true)
            TapHandler { onTapped: parent.autoScrollTo() }
        }
    }
}
