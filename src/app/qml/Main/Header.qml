import QtQuick
import RuvideviArbelo.UI 1.0 as UI

// The window's header: the main header bar, which takes drops as the view's root does (documents
// open, models and other files are made at the drop, the editor's own payloads become instances
// there; the UI kit's drop area hands them to the controller, which lets go at once a drag it
// refuses).
UI.ArbeloDropArea {
    id: root
    objectName: "headerDropArea"
    height: bar.height
    canContainsSubDropAreas: false

    // True while the network configuration panel is open.
    property alias configOpened: bar.configOpened
    // The user flipped the connection switch.
    signal connectionChanged()

    function closeRuvideviConfiguration() { bar.configOpened = false }
    function switchOffConnection() { bar.switchOffConnection() }

    MainHeaderBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        onConnectToggleFlicked: root.connectionChanged()
    }
}
