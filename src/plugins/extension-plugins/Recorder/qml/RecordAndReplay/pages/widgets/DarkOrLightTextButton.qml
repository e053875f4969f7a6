import QtQuick
import QtQuick.Controls

// A text command as the window writes them, in capitals: the Quick button, whose face and text
// keep their own colours on the window's dark ground as on a popup's light one.
Button {
    font.capitalization: Font.AllUppercase
}
