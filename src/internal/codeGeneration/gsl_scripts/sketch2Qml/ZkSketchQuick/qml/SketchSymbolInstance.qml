// Container of one nested symbol (its `contentItem`), shifted inside by its paddings.
import QtQuick 2.15
import QtQuick.Templates 2.15 as T

T.Control {
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    padding: 0

    implicitWidth: leftPadding + implicitContentWidth + rightPadding
    implicitHeight: topPadding + implicitContentHeight + bottomPadding
}
