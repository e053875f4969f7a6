import QtQuick
import QtQuick.Controls
import ".."

// The sub-header bar, below the main header bar: the library's button on the left; on the right
// the requirements server's button (its sign-in and import popup right-aligned under it) and the
// extensions' button (the extensions menu right-aligned under it), 38 pixels each, their names
// under them while hovered.
Item {
    id: root
    objectName: "subHeaderBar"
    height: 46

    signal openLibrary()

    HeaderButton {
        id: libraryButton
        objectName: "libraryButton"
        x: 0
        y: 0
        height: 38
        restColor: "#1c1d26"
        text: qsTr("Library")
        focus: true
        onClicked: root.openLibrary()
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: 4
        spacing: 4
        SubHeaderButton {
            id: visureButton
            objectName: "visureButton"
            label: qsTr("Visure")
            property var popup: null
            // The requirements server's logo: a sheet with a tick.
            Canvas {
                objectName: "visureLogo"
                anchors.centerIn: parent
                width: 24
                height: 24
                onPaint: {
                    const context = getContext("2d")
                    context.reset()
                    context.lineJoin = "round"
                    context.lineCap = "round"
                    context.lineWidth = 2
                    context.strokeStyle = "white"
                    context.beginPath()
                    context.moveTo(5, 2)
                    context.lineTo(15, 2)
                    context.lineTo(20, 7)
                    context.lineTo(20, 22)
                    context.lineTo(5, 22)
                    context.closePath()
                    context.moveTo(15, 2)
                    context.lineTo(15, 7)
                    context.lineTo(20, 7)
                    context.stroke()
                    context.lineWidth = 2.5
                    context.strokeStyle = "#f39200"
                    context.beginPath()
                    context.moveTo(8.5, 13.5)
                    context.lineTo(11.5, 17)
                    context.lineTo(17, 10)
                    context.stroke()
                }
            }
            onClicked: {
                if (!popup) {
                    var component = Qt.createComponent("qrc:/qml/Visure/VisurePopup.qml")
                    if (component.status !== Component.Ready) {
                        console.warn("The requirements server's popup is not available:", component.errorString())
                        return
                    }
                    popup = component.createObject(visureButton)
                    popup.anchors.centerIn = undefined
                    popup.x = Qt.binding(function () { return visureButton.width - popup.width })
                    popup.y = Qt.binding(function () { return visureButton.height + 2 })
                }
                popup.open()
            }
        }
        SubHeaderButton {
            id: extensionsButton
            objectName: "extensionsButton"
            label: qsTr("Extensions")
            // Modules: three blocks and a fourth turned on its corner.
            Item {
                anchors.centerIn: parent
                width: 20
                height: 20
                Repeater {
                    model: [Qt.point(0, 0), Qt.point(0, 11), Qt.point(11, 11)]
                    delegate: Rectangle {
                        required property point modelData
                        x: modelData.x
                        y: modelData.y
                        width: 9
                        height: 9
                        radius: 2
                        color: "white"
                    }
                }
                Rectangle {
                    x: 11.5
                    y: 0.5
                    width: 8
                    height: 8
                    radius: 2
                    rotation: 45
                    color: "#f39200"
                }
            }
            onClicked: extensionsMenu.made && extensionsMenu.popup().opened ? extensionsMenu.popup().close()
                                                                            : extensionsMenu.popup().open()
            LazyPopup {
                id: extensionsMenu
                visualParent: extensionsButton
                ExtensionsMenu {
                    x: extensionsButton.width - width
                    y: extensionsButton.height + 2
                }
            }
        }
    }
}
