import QtQuick
import QtQuick.Controls

// Turning the connection on while the view holds instances: connect this system, use a new one,
// or cancel (Cancel, Escape). "CONNECT THIS SYSTEM" has the focus when it opens.
Dialog {
    id: root
    objectName: "connectWithCurrentSystemPopup"
    width: 500
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape

    signal connectCurrentSystem()
    signal connectNewSystem()
    signal cancel()

    contentItem: Label {
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("\nConnection may modify your system.\nDo you want to connect this one or use a new one?")
    }
    footer: DialogButtonBox {
        Button {
            id: cancelButton
            objectName: "connectCancel"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            id: newSystemButton
            objectName: "connectNewSystem"
            text: qsTr("USE A NEW SYSTEM")
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: {
                root._answered = true
                root.close()
                root.connectNewSystem()
            }
        }
        Button {
            id: connectThisSystemButton
            objectName: "connectThisSystem"
            text: qsTr("CONNECT THIS SYSTEM")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
    property bool _answered: false
    onAboutToShow: _answered = false
    onOpened: connectThisSystemButton.forceActiveFocus()
    onAccepted: {
        _answered = true
        root.connectCurrentSystem()
    }
    // Cancel, Escape.
    onClosed: if (!_answered) root.cancel()
}
