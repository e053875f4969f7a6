// Design symbol UIElementsBackgroundHoveredBackground: a static drawing of 24×24.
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
        fillColor: ArbeloUISketchTheme.missingSwatchC7C7C8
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
        source: "qrc:/resources/Arbelo/UI/Sketch/images/iconSearch__BFDFD7F4-ACA7-401C-C72C-3BB642C68B5E.png"
    }
}
