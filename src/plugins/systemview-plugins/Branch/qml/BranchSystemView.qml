import QtQuick
import QtQuick.Controls
import Branch 1.0
import Arbelo.SystemView

// The branch tool: one toggle per branch (the selected one checked) and the branch line from the
// "spreading" input to the selected branch.
BaseToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: true
    allowsVerticalResizing: false
    readonly property int branchCount: controller ? controller.outputs.count : 0
    implicitWidth: 140
    implicitHeight: 40 + 22 * branchCount

    Rectangle { anchors.fill: parent; radius: 6; color: "#33363C" }
    Column {
        id: branches
        x: 54; y: 10; width: root.width - 55
        Repeater {
            model: root.controller ? root.controller.outputs : null
            delegate: Button {
                objectName: "branch_" + model.qtObject.name
                width: branches.width - 10; height: 22
                text: model.qtObject.name
                checkable: true
                checked: root.controller && root.controller.selectedOutput === model.qtObject
                onClicked: if (root.controller) root.controller.selectBranch(model.qtObject)
            }
        }
    }
    BranchItem {
        anchors.fill: parent
        strokeColor: "#82AAFF"
        strokeWidth: 3
        startPoint: Qt.point(6, 11 * root.branchCount + 10)
        endPoint: {
            if (!root.controller || !root.controller.selectedOutput) return Qt.point(54, 21)
            for (var k = 0; k < root.branchCount; ++k)
                if (root.controller.outputs.get(k) === root.controller.selectedOutput)
                    return Qt.point(54, 22 * k + 21)
            return Qt.point(54, 21)
        }
        offset: 26
        radius: 6
    }
    Text {
        x: 14; y: root.height - 27; height: 22
        text: "branch"; color: "#CCCCCC"; font.family: "Asap Condensed"; font.pixelSize: 16
        verticalAlignment: Text.AlignVCenter
    }
}
