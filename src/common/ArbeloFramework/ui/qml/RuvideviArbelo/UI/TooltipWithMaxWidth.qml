import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

// A tooltip whose text wraps at `maxWidth` and scrolls beyond `maxHeight`; copy() puts the text on
// the clipboard and shows a short "COPIED" feedback.
T.Popup {
    id: root

    property string text
    property real maxWidth: 300
    property real maxHeight: 500
    property color color: ArbeloTheme.grey8
    property color textColor: ArbeloTheme.white
    font: ArbeloTheme.regularTextFont

    function copy() {
        ArbeloUtils.copyTextToClipboard(text);
        copyFeedbackLoader.active = true;
        if (copyFeedbackLoader.item)
            copyFeedbackLoader.item.start();
    }

    padding: 6
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    implicitWidth: Math.min(maxWidth, measure.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.min(maxHeight, label.implicitHeight + topPadding + bottomPadding)

    Text {
        id: measure
        visible: false
        text: root.text
        font: root.font
    }

    contentItem: Flickable {
        id: flickable
        antialiasing: UISettings.antialiasing
        objectName: "flickable"
        clip: true
        contentWidth: width
        contentHeight: label.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        Text {
            id: label
            objectName: "label"
            width: flickable.width
            text: root.text
            font: root.font
            color: root.textColor
            wrapMode: Text.Wrap
        }
        Loader {
            id: copyFeedbackLoader
            active: false
            anchors.centerIn: parent
            source: "qrc:/qml/Arbelo/UI/CopyFeedback.qml"
        }
    }

    background: Rectangle {
        antialiasing: UISettings.antialiasing
        radius: 3
        color: root.color
    }
}
