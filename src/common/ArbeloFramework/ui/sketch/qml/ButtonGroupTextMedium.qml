// Design symbol ButtonGroupTextMedium: two exclusive segments.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias buttonGroup: buttonGroup
    property alias leftToggle: leftToggle
    property alias rightToggle: rightToggle

    implicitWidth: 2 * Math.max(leftToggle.implicitWidth, rightToggle.implicitWidth) + 2 * 3 + 1
    implicitHeight: 36

    SketchRectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        fillColor: ArbeloUISketchTheme.ombGreyGrey2InspectorBkg
        borderWidth: 0
        radius: 18
    }

    // Exactly one of the segments is checked.
    ButtonGroup {
        id: buttonGroup
        buttons: Array.prototype.filter.call(root.children,
                                             child => typeof child.toggle === "function"
                                                      && child.checkable !== undefined)
    }

    ToggleButtonGroupMedium {
        id: leftToggle
        objectName: "leftToggle"
        x: 3
        y: 3
        width: (root.width - 2 * 3 - 1) / 2
        height: 30
        checked: true
    }
    ToggleButtonGroupMedium {
        id: rightToggle
        objectName: "rightToggle"
        x: leftToggle.x + leftToggle.width + 1
        y: 3
        width: (root.width - 2 * 3 - 1) / 2
        height: 30
    }
}
