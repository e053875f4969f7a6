import QtQuick
import QtQuick.Controls
import Arbelo.Library 1.0
import Arbelo.Library.Classes 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo.UI 1.0

// Centre panel of the classes library: the page of the current package or class (none while
// nothing is selected), and the refusals of the controller, centred on the window.
LibraryRootItem {
    id: root

    // libraryEditor: the library window; its current controller drives the panel when it is a
    // classes controller.
    readonly property Classes controller: (libraryEditor && libraryEditor.currentController instanceof Classes)
                                          ? libraryEditor.currentController : null

    objectName: "classesCenterItem"

    function inform(text, informativeText) {
        informationPopup.text = text;
        informationPopup.informativeText = informativeText;
        informationPopup.open();
    }

    PackageOrClassViewContainer {
        id: container
        objectName: "pageContainer"
        anchors.fill: parent
        controller: root.controller
        packageOrClass: root.controller ? root.controller.currentPackageOrClass : null
        source: root.controller && root.controller.currentPackageOrClass
                ? root.controller.getPackageOrClassViewUrl(root.controller.currentPackageOrClass) : ""
    }

    Connections {
        target: root.controller
        function onCanNotDeletePackage(packageObject, message) {
            if (packageObject)
                root.inform(qsTr("Can not delete package '%1'").arg(packageObject.fullyQualifiedName), message);
        }
        function onCanNotDeleteClass(classObject, message) {
            if (classObject)
                root.inform(qsTr("Can not delete class '%1'").arg(classObject.fullyQualifiedName), message);
        }
        function onCanNotDeleteSelection(message) {
            root.inform(qsTr("Can not delete selection"), message);
        }
        function onCanNotMovePackageOrClassBecauseRunning(element) {
            if (!element)
                return;
            if (element.isPackage)
                root.inform(qsTr("Can not move package '%1'").arg(element.fullyQualifiedName),
                            "It contains classes whose instances are running agents: you must first stop them or disconnect Arbelo");
            else
                root.inform(qsTr("Can not move class '%1'").arg(element.fullyQualifiedName),
                            "It has instances containing running agents: you must first stop them or disconnect Arbelo");
        }
        function onCanNotMovePackagesOrClassesBecauseExisting(element) {
            if (!element)
                return;
            root.inform(qsTr("Can not move your selection"),
                        element.isPackage ? qsTr("The destination package already contains a package named '%1'.").arg(element.fullyQualifiedName)
                                          : qsTr("The destination package already contains a class named '%1'.").arg(element.fullyQualifiedName));
        }
        function onCanNotMovePackageOrClassBecauseExisting(packagePath, element) {
            if (!element)
                return;
            movePopup.element = element;
            movePopup.packagePath = packagePath;
            movePopup.text = qsTr("Move '%1' in %2").arg(element.name).arg(packagePath.length > 0 ? "'" + packagePath + "'" : qsTr("root package"));
            movePopup.informativeText = element.isPackage
                    ? qsTr("The destination package already contains a package with this name.\nDo you want to rename the one you're moving ?")
                    : qsTr("The destination package already contains a class with this name.\nDo you want to rename the one you're moving ?");
            movePopup.open();
        }
    }

    PopupInformativeMessage_Ok {
        id: informationPopup
        objectName: "refusalPopup"
        anchors.centerIn: Overlay.overlay
    }

    CanNotMovePackageOrElementPopup {
        id: movePopup
        objectName: "moveAndRenamePopup"
        anchors.centerIn: Overlay.overlay
        onAccepted: {
            if (root.controller && element)
                root.controller.movePackageOrClassToPackageAndRenameNew(element, packagePath);
        }
    }
}
