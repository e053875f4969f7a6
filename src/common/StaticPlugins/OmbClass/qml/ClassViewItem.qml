import QtQuick
import Arbelo.Library.Classes 1.0
import RuvideviArbelo 1.0

// Page of a class of this type: the library's default class page. A click on the header of an
// IO or service section that the library does not handle itself adds an element to the section.
DefaultClassViewItem {
    id: root

    objectName: "ombClassViewItem"

    Connections {
        target: root.controller
        function onUnhandledSectionClicked(section, classSection) {
            if (!root.controller || !root.classObject || root.classObject.immutable)
                return;
            const kinds = { "inputs": IOType.INPUT, "outputs": IOType.OUTPUT, "attributes": IOType.ATTRIBUTE };
            if (section in kinds) {
                root.controller.newItemIncomingInList = true;
                root.controller.createIO(root.classObject, kinds[section], 0);
            } else if (section === "services") {
                root.controller.newItemIncomingInList = true;
                root.controller.createService(root.classObject, 0);
            } else {
                console.warn("Section not supported by this class type:", section);
            }
        }
    }
}
