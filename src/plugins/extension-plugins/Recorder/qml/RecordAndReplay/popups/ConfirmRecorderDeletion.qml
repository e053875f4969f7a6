import QtQuick
import QtQuick.Controls
import "../pages/widgets"

// Asks before a recorder instance is deleted (its class instance goes from the view with its last
// instance, in an undoable edit); "OK" deletes it, "CANCEL" keeps it.
Dialog {
    id: dialog
    property var module: null
    property var instance: null

    function ask(recorderInstance) {
        dialog.instance = recorderInstance
        dialog.open()
    }

    palette.windowText: "#202020"
    anchors.centerIn: parent
    modal: true
    title: qsTr("Do you want to delete recorder '%1' ?").arg(instance ? instance.name : "")
    footer: DialogButtonBox {
        DarkOrLightTextButton { objectName: "confirmDeletionOk"; text: qsTr("OK"); DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        DarkOrLightTextButton { text: qsTr("CANCEL"); DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
    }
    onAccepted: {
        if (instance && module)
            module.deleteRecorder(instance)
        instance = null
    }
    onRejected: instance = null
}
