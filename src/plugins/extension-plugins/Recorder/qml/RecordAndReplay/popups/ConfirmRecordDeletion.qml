import QtQuick

// Asks before a record is deleted from its recorder's store; "OK" deletes it, "CANCEL" keeps it.
DeletionQuestion {
    id: dialog
    property var instance: null
    property var record: null

    function ask(recorderInstance, recorderRecord) {
        dialog.instance = recorderInstance
        dialog.record = recorderRecord
        dialog.open()
    }

    title: qsTr("Do you want to delete record '%1' ?").arg(record ? record.name : "")
    okButton.objectName: "confirmRecordDeletionOk"
    cancelButton.objectName: "confirmRecordDeletionCancel"
    onAccepted: {
        if (instance && record)
            instance.deleteRecord(record)
        record = null
    }
    onRejected: record = null
}
