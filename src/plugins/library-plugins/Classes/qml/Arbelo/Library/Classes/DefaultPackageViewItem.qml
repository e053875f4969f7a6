import QtQuick
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView 1.0

// Default page of a package: its documentation.
PackageViewRootItem {
    id: root

    ClassDocument {
        id: classDocument
        packageOrClass: root.package
    }

    ClassesDocumentView {
        anchors.fill: parent
        controller: root.controller
        document: classDocument
        packageOrClass: root.package
    }
}
