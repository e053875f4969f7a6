import QtQuick
import Arbelo.SystemView
import QtQuick.Controls
import Arbelo.UI.Sketch 1.0 as S

// The counter: count / total in a header row, the reset button and the total input when expanded.
BaseToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    implicitWidth: 138
    implicitHeight: 94

    Rectangle { anchors.fill: parent; radius: 6; color: S.ArbeloUISketchTheme.ombGreyGrey7Dark1Bkg }
    Row {
        x: 14; y: 6; height: 24; spacing: 4
        Text {
            objectName: "count"
            width: (root.width - 46) / 2; height: 24
            text: root.controller ? root.controller.counterCurrentValue : 0
            color: "white"; font.family: "Asap"; font.bold: true; font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
        }
        Text {
            width: 10; height: 24; text: "/"; color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        }
        S.TextfieldSmallDark {
            id: total
            objectName: "totalField"
            width: (root.width - 46) / 2; height: 24
            selectByMouse: true
            validator: IntValidator { bottom: 1 }
            errorMessage.text: acceptableInput ? "" : qsTr("Value cannot be 0")
            horizontalAlignment: text.length === 0 || parseInt(text) > 0 ? Text.AlignHCenter : Text.AlignLeft
            onEditingFinished: if (root.controller && text.length > 0) root.controller.updateTotal(parseInt(text))
            Binding on text { when: !total.activeFocus; value: root.controller ? String(root.controller.counterFinalValue) : "1"; restoreMode: Binding.RestoreNone }
        }
    }
    S.ButtonTextIo {
        objectName: "resetButton"
        visible: root.controller ? root.controller.isExpanded : true
        x: 11; y: 34; height: 22
        text: qsTr("reset")
        onClicked: if (root.controller) root.controller.resetCounter()
    }
}
