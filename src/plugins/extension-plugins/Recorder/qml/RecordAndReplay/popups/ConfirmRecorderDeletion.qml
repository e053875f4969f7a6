import QtQuick

// Asks before a recorder instance is deleted (its class instance goes from the view with its last
// instance, in an undoable edit); "OK" deletes it, "CANCEL" keeps it.
DeletionQuestion {
    id: dialog
    property var module: null
    property var instance: null

    function ask(recorderInstance) {
        dialog.instance = recorderInstance
        dialog.open()
    }

    title: qsTr("Do you want to delete recorder '%1' ?").arg(instance ? instance.name : "")
    okButton.objectName: "confirmDeletionOk"
    cancelButton.objectName: "confirmDeletionCancel"
    onAccepted: {
        if (instance && module)
            module.deleteRecorder(instance)
        instance = null
    }
    onRejected: instance = null
}
