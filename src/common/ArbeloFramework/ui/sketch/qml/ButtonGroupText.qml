// Design symbol ButtonGroupText: two exclusive segments.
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

    implicitWidth: 125
    implicitHeight: 26

    SketchRectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        fillColor: ArbeloUISketchTheme.ombGreyGrey2InspectorBkg
        borderWidth: 0
        radius: 4
    }

    // Exactly one of the segments is checked.
    ButtonGroup {
        id: buttonGroup
        buttons: Array.prototype.filter.call(root.children,
                                             child => typeof child.toggle === "function"
                                                      && child.checkable !== undefined)
    }

    ToggleButtonGroup {
        id: leftToggle
        objectName: "leftToggle"
        x: 2
        y: 2
        width: 60
        height: 22
        checked: true
    }
    ToggleButtonGroup {
        id: rightToggle
        objectName: "rightToggle"
        x: 63
        y: 2
        width: 60
        height: 22
    }
}
