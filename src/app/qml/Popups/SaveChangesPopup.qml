import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as UI

// The question asked before the open document is replaced or the editor quits or restarts:
// save, do not save, or cancel. doIfChangesSavedOrDiscarded(action) runs action at once without
// unsaved changes; else it runs it once the document is saved (not when the save fails or is
// cancelled) or its changes dropped; action receives whether they were dropped. The optional
// `cancelled` runs instead when the question is cancelled or its save cancelled or failed. One
// question, one action: while it is open (or while the save it was answered with runs) another
// request is refused (it neither runs nor takes the place of the action asked about), see `asking`.
UI.BaseDialog {
    id: root
    objectName: "saveChangesPopup"

    // "DO NOT SAVE".
    signal discarded()

    header: null
    padding: 0
    topPadding: 0

    function hasUnsavedChanges() { return SystemDocumentHandler.hasChanges }

    // What Cancel does (an instance may do more before closing).
    function onCancel() { root.close() }

    // What the question's answer runs (or its cancel), and whether its save is under way.
    property var _action: null
    property var _cancelled: null
    property bool _saving: false

    // Whether a question is open or its answer is under way: requests are refused meanwhile.
    readonly property bool asking: root._action !== null || root._saving

    // False when the request is refused (a question is already asked).
    function doIfChangesSavedOrDiscarded(action, cancelled) {
        if (root.asking) {
            Arbelo.raiseMainWindow()
            if (typeof cancelled === "function")
                cancelled()
            return false
        }
        if (!hasUnsavedChanges()) {
            action(false)
            return true
        }
        Arbelo.raiseMainWindow()
        root._action = action
        root._cancelled = typeof cancelled === "function" ? cancelled : null
        root.open()
        return true
    }

    function _perform(discardedChanges) {
        const action = root._action
        root._action = null
        root._cancelled = null
        if (action)
            action(discardedChanges)
    }

    // (The dialog is accepted before the save has run: its outcome is awaited.)
    onAccepted: {
        if (!root._action)
            return
        root._saving = true
        Arbelo.save()
    }
    onDiscarded: {
        root.close()
        root._perform(true)
    }
    // However it closes unanswered, it leaves nothing to run later.
    onClosed: if (!root._saving) root._action = null
    onRejected: {
        root._action = null
        root.onCancel()
        root._runCancelled()
    }
    Connections {
        target: Arbelo
        enabled: root._saving
        function onSystemSaved() {
            root._saving = false
            root._perform(false)
        }
        function onSaveFileError() { root._saveFailed() }
        function onSaveCanceled() { root._saveFailed() }
    }
    function _saveFailed() {
        root._saving = false
        root._action = null
        root._runCancelled()
    }
    function _runCancelled() {
        const cancelled = root._cancelled
        root._cancelled = null
        if (cancelled)
            cancelled()
    }

    contentItem: Item {
        // (The keyboard's focus, which Tab moves over the buttons; Space presses the focused one.)
        focus: true
        Text {
            objectName: "saveChangesText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 96
            width: 266
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 3
            font: UI.ArbeloTheme.popupFont
            color: UI.ArbeloTheme.ombcolorTextEdited
            text: qsTr("Do you want to save\n'%1' ?").arg(SystemDocumentHandler.document ? SystemDocumentHandler.document.name : "")
        }

        Button {
            id: saveButton
            objectName: "saveChangesSave"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            width: 68
            height: 26
            text: qsTr("SAVE")
            font.family: "Asap"
            font.pixelSize: 14
            font.bold: true
            contentItem: Text {
                text: saveButton.text
                font: saveButton.font
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 5
                color: saveButton.pressed ? UI.ArbeloTheme.ombcolorOrange1Pressed
                                          : saveButton.hovered ? UI.ArbeloTheme.ombcolorOrange1Over
                                                               : UI.ArbeloTheme.ombcolorOrange1
            }
            onClicked: root.accept()
        }

        Button {
            id: cancelButton
            objectName: "saveChangesCancel"
            anchors.right: saveButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: saveButton.verticalCenter
            width: 60
            height: 20
            flat: true
            text: qsTr("Cancel")
            font.family: "Asap"
            font.pixelSize: 14
            contentItem: Text {
                text: cancelButton.text
                font: cancelButton.font
                color: cancelButton.hovered ? UI.ArbeloTheme.ombcolorOrange1 : UI.ArbeloTheme.ombcolorTextEdited
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Item {}
            onClicked: root.reject()
        }

        Button {
            id: discardButton
            objectName: "saveChangesDiscard"
            anchors.left: parent.left
            anchors.leftMargin: 23
            anchors.verticalCenter: saveButton.verticalCenter
            width: 100
            height: 20
            flat: true
            text: qsTr("DO NOT SAVE")
            font.family: "Asap"
            font.pixelSize: 12
            font.bold: true
            contentItem: Text {
                text: discardButton.text
                font: discardButton.font
                color: discardButton.hovered ? UI.ArbeloTheme.ombcolorOrange1 : UI.ArbeloTheme.ombcolorTextEdited
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Item {}
            onClicked: root.discarded()
        }
    }
}
