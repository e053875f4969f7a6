// Design symbol UIElementsBackgroundLibraryButton: a static drawing of 104×38.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias defaultBackground: defaultBackground
    property alias combinedShape: combinedShape

    implicitWidth: 104
    implicitHeight: 38

    SketchBorderImage {
        id: defaultBackground
        objectName: "defaultBackground"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__3D153FDB-10E6-6A97-5DBC-6230E24D331D.png"
        leftInset: -6
        topInset: -6
        rightInset: -6
        bottomInset: -6
    }
    SketchSimpleImage {
        id: combinedShape
        objectName: "combinedShape"
        x: 14
        y: 11
        width: 17
        height: 16
        source: "qrc:/resources/Arbelo/UI/Sketch/images/combinedShape__7466776A-D0AC-C13D-8265-6F2756BF906E.png"
    }
}
