// A scroll view without scroll bars of its own; the generated component attaches its own.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

T.ScrollView {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    T.ScrollBar.vertical: null
    T.ScrollBar.horizontal: null
}
