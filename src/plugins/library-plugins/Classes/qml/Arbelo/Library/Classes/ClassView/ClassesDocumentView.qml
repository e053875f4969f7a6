import QtQuick
import Arbelo.Library.Classes 1.0
import RuvideviArbelo 1.0
import "Misc"
import "Popups"

// Body of a page: header, then the blocks of the document's sections.
Item {
    id: root

    property Classes controller: null
    property ClassDocument document: null
    property var packageOrClass: null

    function onSectionClicked(section, classSection) {
        if (controller)
            controller.handleSectionClicked(section, classSection);
    }

    FocusOnTap { target: root }

    Column {
        id: top
        width: parent.width
        Breadcrumb { width: parent.width }
        ClassesDocumentViewHeader {
            width: parent.width
            controller: root.controller
            packageOrClass: root.packageOrClass
            onMoveRequested: {
                movePopup.packageOrElement = root.packageOrClass;
                movePopup.open();
            }
        }
    }

    ClassesListView {
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: parent.bottom }
        controller: root.controller
        document: root.document
        packageOrClass: root.packageOrClass
        function onSectionClicked(section, classSection) { root.onSectionClicked(section, classSection); }
    }

    MoveToPackagePopup {
        id: movePopup
        library: SystemDocumentHandler.document ? SystemDocumentHandler.document.library : null
        anchors.centerIn: parent
        onMovePackageOrElementToPackage: (element, packagePath) => root.controller.movePackageOrClassToPackage(element, packagePath)
    }
}
