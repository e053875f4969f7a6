import QtQuick
import QtQuick.Templates as T
import Arbelo.UI.Sketch 1.0
import RuvideviArbelo.UI 1.0

// A modal dialog (400 x 200 by default) closed by Escape, fading in and out, with a bold title on
// a shadowed light background and a modal overlay.
T.Dialog {
    id: root

    property int popupEnterExitAnimationDurationInMilliseconds: 200
    property color backgroundColor: "#DDDDDD"
    property color titleColor: ArbeloTheme.ombcolorTextEdited

    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape
    width: 400
    height: 200
    padding: 16
    topPadding: 8
    anchors.centerIn: T.Overlay.overlay

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.popupEnterExitAnimationDurationInMilliseconds }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.popupEnterExitAnimationDurationInMilliseconds }
    }

    header: Text {
        objectName: "title"
        text: root.title
        visible: text.length > 0
        font: ArbeloTheme.header3Font
        color: root.titleColor
        leftPadding: 16
        rightPadding: 16
        topPadding: 12
        bottomPadding: 4
        elide: Text.ElideRight
    }

    background: ShadowedRectangle {
        antialiasing: UISettings.antialiasing
        radius: 5
        color: root.backgroundColor
        shadowBlur: 8
        shadowColor: Qt.rgba(0, 0, 0, 0.4)
    }

    T.Overlay.modal: Rectangle {
        color: ArbeloTheme.colorWithAlpha(ArbeloUISketchTheme.grey9, 0.4)
    }
}
