// The box of a Zenoh gateway in a system view: the look of every class instance (body, header, texts and
// ports, painted as the exports paint them).
import QtQuick

// The framework's item of class instances, loaded by its address: the folder of this file holds
// no import of the framework's QML module.
Loader {
    id: root
    property var instance: null
    property var controller: instance ? instance.controller : null
    readonly property bool allowsHorizontalResizing: true
    readonly property bool allowsVerticalResizing: true
    source: "qrc:/qml/Arbelo/SystemView/ClassInstanceViewItem.qml"

    Binding {
        target: root.item
        property: "instance"
        value: root.instance
        when: root.status === Loader.Ready
    }
}
