// Base of the generated buttons: the runtime's button with common sizing and hover on; the
// generated component supplies background and content.
import QtQuick 2.15
import ZkSketchQuick 1.0

SketchQuickButton {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    background: null
    contentItem: null
}
