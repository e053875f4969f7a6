import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A text option of the recorder: shows the instance's value and hands the typed text on when it
// is confirmed or the field loses the focus; it then shows the instance's value again (which may
// have been cleaned).
TextField {
    id: field
    property string value: ""
    signal committed(string text)
    Layout.fillWidth: true
    text: value
    onEditingFinished: {
        if (text !== value)
            committed(text)
        text = Qt.binding(() => field.value)
    }
}
