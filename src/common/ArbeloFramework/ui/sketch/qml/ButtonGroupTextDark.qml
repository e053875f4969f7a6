// Design symbol ButtonGroupTextDark: two exclusive segments.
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
        fillColor: ArbeloUISketchTheme.ombGreyGrey7bisDark1Bkg2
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

    ToggleButtonGroupDark {
        id: leftToggle
        objectName: "leftToggle"
        x: 2
        y: 2
        width: 60
        height: 22
        checked: true
    }
    ToggleButtonGroupDark {
        id: rightToggle
        objectName: "rightToggle"
        anchors.right: parent.right
        anchors.rightMargin: 2
        y: 2
        width: 60
        height: 22
    }
}
