import QtQuick
import QtQuick.Controls

// Imports a CSV record file, chosen in a dialog, into the recorder's store.
Button {
    property var instance: null
    objectName: "importButton"
    text: qsTr("IMPORT")
    onClicked: instance.importRecord()
}
