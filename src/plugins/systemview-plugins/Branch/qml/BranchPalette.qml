import QtQuick
import QtQuick.Controls
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import Arbelo.SystemView
import Arbelo.SystemView.Palette

// The branches' names: rename (a name that is not empty and not another branch's), delete (above
// two), reorder by the handle shown on the row under the mouse, add (the new row's field gets the
// focus).
ToolInstancePalette {
    id: root
    readonly property var controller: instance ? instance.controller : null
    title: instance && instance.toolName ? instance.toolName : qsTr("Branch")
    minimumWidth: 250
    minimumHeight: 200
    implicitWidth: 330
    implicitHeight: Math.min(500, Math.max(220, headerHeight + 22 + list.contentHeight + 44))

    // Why a name typed for that branch cannot be kept, or "" when it can.
    function nameProblem(output, name) {
        if (name.length === 0)
            return qsTr("Name is mandatory")
        if (root.controller && output && name !== output.name && root.controller.isBranchNameAlreadyUsed(name))
            return qsTr("This name is already used")
        return ""
    }

    Text {
        x: 12
        text: qsTr("Branches names")
        color: "white"; font.family: "Asap"; font.pixelSize: 14; font.weight: Font.Medium
    }
    ListView {
        id: list
        objectName: "branches"
        x: 8; y: 22; width: root.width - 16; height: root.contentArea.height - y - 40
        spacing: 4; clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.controller ? root.controller.outputs : null
        delegate: Item {
            id: row
            required property var model
            required property int index
            readonly property var output: model.qtObject
            objectName: "branchRow_" + index
            width: list.width; height: 24
            function focusName() { nameField.forceActiveFocus() }

            HoverHandler { id: hover }
            Text {
                id: handleIcon
                objectName: "dragHandle"
                width: 18; height: 24
                visible: hover.hovered || handle.pressed
                text: "\uE80C"; color: "#9F9F9F"; font.family: "vorezidur-ariza"; font.pixelSize: 16
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                MouseArea {
                    id: handle
                    anchors.fill: parent
                    cursorShape: Qt.SizeVerCursor
                    property real startY: 0
                    onPressed: function (mouse) { startY = mapToItem(list.contentItem, mouse.x, mouse.y).y }
                    onReleased: function (mouse) {
                        var endY = mapToItem(list.contentItem, mouse.x, mouse.y).y
                        var to = Math.max(0, Math.min(list.count - 1, Math.floor(endY / (row.height + list.spacing))))
                        if (root.controller && to !== row.index)
                            root.controller.moveBranchInList(row.index, to)
                    }
                }
            }
            S.TextfieldSmallDark {
                id: nameField
                objectName: "nameField"
                x: 20; width: row.width - 20 - (deleteButton.visible ? 28 : 0); height: 24
                selectByMouse: true
                // An IO's name: no tab or line break, typed or pasted.
                validator: ArbeloValidators.ioName
                readonly property string problem: root.nameProblem(row.output, text)
                acceptInput: problem.length === 0
                errorMessage.text: problem
                Binding on text { when: !nameField.activeFocus; value: row.output ? row.output.name : ""; restoreMode: Binding.RestoreNone }
                onEditingFinished: {
                    if (problem.length === 0 && root.controller && row.output && text !== row.output.name)
                        root.controller.renameBranch(row.output, text)
                }
            }
            S.ButtonIconDark {
                id: deleteButton
                objectName: "deleteButton"
                x: row.width - 24; width: 24; height: 24
                text: "\uE809"
                // Shown with the drag handle, while the pointer is over the row.
                visible: (hover.hovered || handle.pressed) && (root.controller ? root.controller.canDeleteBranch : false)
                onClicked: if (root.controller && row.output) root.controller.deleteBranch(row.output)
            }
        }
    }
    S.ButtonTextDark {
        objectName: "createButton"
        x: 8; y: root.contentArea.height - 32; width: root.width - 16; height: 24
        text: qsTr("Add a branch")
        horizontalAlignment: Text.AlignHCenter
        onClicked: {
            if (!root.controller)
                return
            root.controller.createBranch()
            list.positionViewAtEnd()
            var last = list.itemAtIndex(list.count - 1)
            if (last)
                last.focusName()
        }
    }
}
