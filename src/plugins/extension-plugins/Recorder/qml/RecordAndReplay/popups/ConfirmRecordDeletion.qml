import QtQuick
import QtQuick.Controls
import "../pages/widgets"

// Asks before a record is deleted from its recorder's store; "OK" deletes it, "CANCEL" keeps it.
Dialog {
    id: dialog
    property var instance: null
    property var record: null

    function ask(recorderInstance, recorderRecord) {
        dialog.instance = recorderInstance
        dialog.record = recorderRecord
        dialog.open()
    }

    palette.windowText: "#202020"
    anchors.centerIn: parent
    modal: true
    title: qsTr("Do you want to delete record '%1' ?").arg(record ? record.name : "")
    footer: DialogButtonBox {
        DarkOrLightTextButton { objectName: "confirmRecordDeletionOk"; text: qsTr("OK"); DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        DarkOrLightTextButton { objectName: "confirmRecordDeletionCancel"; text: qsTr("CANCEL"); DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
    }
    onAccepted: {
        if (instance && record)
            instance.deleteRecord(record)
        record = null
    }
    onRejected: record = null
}
