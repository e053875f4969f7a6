// Design symbol WidgetPopupPalette: a static drawing of 56×104.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias body: body
    property alias header: header

    implicitWidth: 56
    implicitHeight: 104

    SketchBorderImage {
        id: body
        objectName: "body"
        anchors.fill: parent
        anchors.topMargin: 48
        source: "qrc:/resources/Arbelo/UI/Sketch/images/body__ABF9C999-4945-052F-5A7E-1E5C41346D8C.png"
        leftInset: -3
        topInset: -3
        rightInset: -3
        bottomInset: -3
    }
    SketchBorderImage {
        id: header
        objectName: "header"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 48
        source: "qrc:/resources/Arbelo/UI/Sketch/images/header__E5F80A25-3B6C-13AC-1CA7-658375E8CE25.png"
        leftInset: -3
        topInset: -3
        rightInset: -3
        bottomInset: -3
    }
}
