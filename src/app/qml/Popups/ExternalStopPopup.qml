import QtQuick

// Another agent asked the editor to stop: it leaves the network.
OkMessagePopup {
    objectName: "externalStopPopup"
    text: qsTr("The application received a STOP request from another agent.\n\nIt will now disconnect from the current platform.")
}
