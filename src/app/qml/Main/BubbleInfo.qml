import QtQuick

// The header's information bubble: nothing in the editor as shipped (the "debug" file selector's
// variant tells the editor agent's host).
Item {
    objectName: "bubbleInfo"
    implicitWidth: 0
    implicitHeight: 0
}
