// Design symbol TabBarPalette: the palette's tab bar with two tabs.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

SketchTabBar {
    id: root

    property alias tabButtonInfoNotselected: tabButtonInfoNotselected
    property alias tabButtonInfoNotselectedCopy: tabButtonInfoNotselectedCopy

    spacing: 16

    TabButtonPalette {
        id: tabButtonInfoNotselected
        objectName: "tabButtonInfoNotselected"
        width: 9
        height: 18
    }
    TabButtonPalette {
        id: tabButtonInfoNotselectedCopy
        objectName: "tabButtonInfoNotselectedCopy"
        width: 9
        height: 18
    }
}
