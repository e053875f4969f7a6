import QtQuick
import QtQuick.Controls
import "../pages/widgets"

// A question asked before a deletion: "OK" deletes (`accepted`), "CANCEL" or Escape keeps
// (`rejected`). "OK" is highlighted and has the focus when the question opens; Return and Enter
// press the button that has the focus (Tab moves it), as in the editor's other questions.
Dialog {
    id: dialog
    property alias okButton: okButton
    property alias cancelButton: cancelButton

    palette.windowText: "#202020"
    anchors.centerIn: parent
    modal: true
    footer: DialogButtonBox {
        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return
            event.accepted = true
            if (cancelButton.activeFocus)
                dialog.reject()
            else
                dialog.accept()
        }
        DarkOrLightTextButton { id: okButton; text: qsTr("OK"); highlighted: true; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        DarkOrLightTextButton { id: cancelButton; text: qsTr("CANCEL"); DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
    }
    onOpened: okButton.forceActiveFocus()
}
