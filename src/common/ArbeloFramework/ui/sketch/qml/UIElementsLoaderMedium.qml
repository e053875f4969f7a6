// Design symbol UIElementsLoaderMedium: a static drawing of 22×22.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias loaderMedium: loaderMedium

    implicitWidth: 22
    implicitHeight: 22

    SketchSimpleImage {
        id: loaderMedium
        objectName: "loaderMedium"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/loaderMedium__83E98EEE-8F55-09A8-2483-502452D3FF72.png"
    }
}
