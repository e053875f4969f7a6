import QtQuick

// Return and Enter take the only button of the message box it is declared in (its OK), while that
// box is open; Escape closes it as well.
Shortcut {
    required property var dialog
    sequences: ["Return", "Enter"]
    enabled: dialog.opened
    onActivated: dialog.accept()
}
