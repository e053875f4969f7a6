import QtQuick
import QtQuick.Controls

// The branches' names: rename, delete (above two), reorder, add.
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    implicitWidth: 330
    implicitHeight: Math.min(500, Math.max(220, 44 + list.contentHeight + 40))

    Text { x: 8; y: 44; text: qsTr("Branches names"); color: "white"; font.family: "Asap"; font.pixelSize: 14 }
    ListView {
        id: list
        x: 8; y: 66; width: root.width - 16; height: root.height - 110
        spacing: 4; clip: true
        model: root.controller ? root.controller.outputs : null
        delegate: Row {
            spacing: 4
            TextField {
                id: nameField
                width: list.width - 30; height: 24
                Binding on text { when: !nameField.activeFocus; value: model.qtObject.name }
                onEditingFinished: if (text.length > 0 && root.controller) root.controller.renameBranch(model.qtObject, text)
            }
            Button {
                visible: root.controller ? root.controller.canDeleteBranch : false
                width: 24; height: 24; text: "×"
                onClicked: root.controller.deleteBranch(model.qtObject)
            }
        }
    }
    Button {
        x: 8; y: root.height - 32; width: root.width - 16; height: 24
        text: qsTr("Add a branch")
        onClicked: if (root.controller) root.controller.createBranch()
    }
}
