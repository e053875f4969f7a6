// Design symbol Toolbox: the rich-text toolbar.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0

Item {
    id: root

    property alias background: background
    property alias separator1: separator1
    property alias separator2: separator2
    property alias separator3: separator3
    property alias separator4: separator4
    property alias separator5: separator5
    property alias separator6: separator6
    property alias separator7: separator7
    property alias separator8: separator8
    property alias boldButton: boldButton
    property alias italicButton: italicButton
    property alias underlinedButton: underlinedButton
    property alias dashedButton: dashedButton
    property alias bulletButton: bulletButton
    property alias linkButton: linkButton
    property alias imageButton: imageButton
    property alias alignToggle: alignToggle
    property alias colorToggle: colorToggle

    implicitWidth: 299
    implicitHeight: 28

    SketchBorderImage {
        id: background
        objectName: "background"
        anchors.fill: parent
        source: "qrc:/resources/Arbelo/UI/Sketch/images/defaultBackground__EEC130EA-2115-2B7A-A4AC-4E07DB008626.png"
        leftInset: -2
        topInset: -2
        rightInset: -2
        bottomInset: -2
    }
    SketchRectangle {
        id: separator1
        objectName: "separator1"
        x: 27
        y: 4
        width: 1
        height: 20
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
    }
    SketchRectangle {
        id: separator2
        objectName: "separator2"
        x: 56
        y: 4
        width: 1
        height: 20
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
    }
    SketchRectangle {
        id: separator3
        objectName: "separator3"
        x: 85
        y: 4
        width: 1
        height: 20
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
    }
    SketchRectangle {
        id: separator4
        objectName: "separator4"
        x: 114
        y: 4
        width: 1
        height: 20
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
    }
    SketchRectangle {
        id: separator5
        objectName: "separator5"
        x: 143
        y: 4
        width: 1
        height: 20
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
    }
    SketchRectangle {
        id: separator6
        objectName: "separator6"
        x: 172
        y: 4
        width: 1
        height: 20
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
    }
    SketchRectangle {
        id: separator7
        objectName: "separator7"
        x: 201
        y: 4
        width: 1
        height: 20
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
    }
    SketchRectangle {
        id: separator8
        objectName: "separator8"
        x: 250
        y: 4
        width: 1
        height: 20
        fillColor: ArbeloUISketchTheme.ombGreyGrey1TextfieldBkg
        borderWidth: 0
    }
    ToggleIcon {
        id: boldButton
        objectName: "boldButton"
        x: 3
        y: 4
        width: 20
        height: 20
    }
    ToggleIcon {
        id: italicButton
        objectName: "italicButton"
        x: 32
        y: 4
        width: 20
        height: 20
        defaultText.text: "\uE810"
        disabledText.text: "\uE810"
    }
    ToggleIcon {
        id: underlinedButton
        objectName: "underlinedButton"
        x: 61
        y: 4
        width: 20
        height: 20
        defaultText.text: "\uE81C"
        disabledText.text: "\uE81C"
    }
    ToggleIcon {
        id: dashedButton
        objectName: "dashedButton"
        x: 90
        y: 4
        width: 20
        height: 20
        defaultText.text: "\uE808"
        disabledText.text: "\uE808"
    }
    ToggleIcon {
        id: bulletButton
        objectName: "bulletButton"
        x: 119
        y: 4
        width: 20
        height: 20
        defaultText.text: "\uE803"
        disabledText.text: "\uE803"
    }
    ToggleIcon {
        id: linkButton
        objectName: "linkButton"
        x: 148
        y: 4
        width: 20
        height: 20
        defaultText.text: "\uE833"
        disabledText.text: "\uE833"
    }
    ToggleIcon {
        id: imageButton
        objectName: "imageButton"
        x: 177
        y: 4
        width: 20
        height: 20
        defaultText.text: "\uE834"
        disabledText.text: "\uE834"
    }
    TogglePopup {
        id: alignToggle
        objectName: "alignToggle"
        x: 206
        y: 4
        width: 40
        height: 20
    }
    TogglePopupColor {
        id: colorToggle
        objectName: "colorToggle"
        x: 255
        y: 4
        width: 40
        height: 20
    }
}
