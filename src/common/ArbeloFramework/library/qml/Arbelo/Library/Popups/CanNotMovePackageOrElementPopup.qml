import QtQuick
import Arbelo.UI 1.0

// The question asked when a move meets an element of the same name in the destination: accepting
// it moves `element` to `packagePath` under a new name (the caller does it on `accepted`).
PopupInformativeMessage_Ok_Cancel {
    property var element: null
    property string packagePath: ""
}
