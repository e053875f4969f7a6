// Design symbol UIElementsBackgroundHoveredBackgroundDark: a static drawing of 24×24.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultBackground: defaultBackground
    property alias iconSearch: iconSearch

    implicitWidth: 24
    implicitHeight: 24

    SketchRectangle {
        id: defaultBackground
        objectName: "defaultBackground"
        anchors.fill: parent
        fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
        borderWidth: 0
        opacity: 0.25
        radius: 3
    }
    SketchSimpleImage {
        id: iconSearch
        objectName: "iconSearch"
        anchors.right: parent.right
        anchors.rightMargin: 5
        y: 5
        width: 14
        height: 14
        source: "qrc:/resources/Arbelo/UI/Sketch/images/iconSearch__7CFC6967-9577-3928-AE5D-98AB81DE0FC9.png"
    }
}
