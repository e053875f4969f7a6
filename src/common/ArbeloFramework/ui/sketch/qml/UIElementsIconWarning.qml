// Design symbol UIElementsIconWarning: a static drawing of 16×16.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias shape: shape

    implicitWidth: 16
    implicitHeight: 16

    SketchSimpleImage {
        id: shape
        objectName: "shape"
        x: 1
        y: 2
        width: 14
        height: 12
        source: "qrc:/resources/Arbelo/UI/Sketch/images/shape__EDCEC173-1798-1470-F6C5-7BC7E2893883.png"
    }
}
