// A legacy material button with an icon image per state (pressed, hovered, disabled, default).
import QtQuick 2.15
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

BaseSketchMaterialButton {
    id: control

    property ImageData defaultIcon: null
    property ImageData hoveredIcon: defaultIcon
    property ImageData pressedIcon: defaultIcon
    property ImageData disabledIcon: defaultIcon
    readonly property ImageData _iconData: pressedState && pressedIcon ? pressedIcon
        : hoveredState && hoveredIcon ? hoveredIcon
        : disabledState && disabledIcon ? disabledIcon
        : defaultIcon

    icon.source: _iconData ? _iconData.source : ""

    contentItem: Image {
        source: control.icon.source
        sourceSize.width: control.icon.width
        sourceSize.height: control.icon.height
        fillMode: Image.Pad
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
    }
}
