import QtQuick
import QtQuick.Controls

// A message of the editor in the middle of the window, 400 x 200, closed by OK.
Dialog {
    id: root
    property string text: ""
    width: 400
    height: 200
    anchors.centerIn: parent
    modal: true
    standardButtons: Dialog.Ok
    contentItem: Label {
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: root.text
    }
}
