import QtQuick

// The network configuration tells of a failed connection (its acceptance opens the network
// configuration panel).
OkMessagePopup {
    objectName: "connectionFailedPopup"
    text: qsTr("Connection to the system failed.\n\nPlease check your network configuration.")
}
