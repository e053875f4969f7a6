import QtQuick

// A Repeater over a list that an element owns (a service's arguments or replies, a reply's
// arguments). Such a list is destroyed before its element tells that it is gone, so a page still
// shown while its document is closed would hold the list a moment past its end: the repeater lets
// go of it as soon as the list says it is going, while the list is still whole.
Repeater {
    id: root

    // The element's list, or null.
    property var list: null
    // The list that said it is going.
    property var _going: null

    model: list !== null && list !== _going ? list : null

    Connections {
        target: root.list
        ignoreUnknownSignals: true
        function onWillBeDestroyed() { root._going = root.list; }
    }
}
