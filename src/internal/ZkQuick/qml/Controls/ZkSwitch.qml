import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T
import ZkQuick 1.0

// Switch with a two-part rounded track and a round knob with a shadow. The part between the
// leading edge and the knob takes the "checked" colour, the rest the "unchecked" one.
T.Switch {
    id: control

    property color uncheckedDefaultBackgroundColor: "#717376"
    property color uncheckedDefaultAlternativeBackgroundColor: checkedDefaultBackgroundColor
    property color uncheckedDisabledBackgroundColor: "#373940"
    property color checkedDefaultBackgroundColor: "#F9BA31"
    property color checkedDefaultAlternativeBackgroundColor: uncheckedDefaultBackgroundColor
    property color checkedDisabledBackgroundColor: uncheckedDisabledBackgroundColor
    property color uncheckedDefaultIndicatorColor: "#C7C7C8"
    property color uncheckedPressedIndicatorColor: "#4E5156"
    property color uncheckedDisabledIndicatorColor: "#4E5156"
    property color checkedDefaultIndicatorColor: "#FFFFFF"
    property color checkedPressedIndicatorColor: "#9F9F9F"
    property color checkedDisabledIndicatorColor: uncheckedDisabledIndicatorColor
    property color defaultTextColor
    property color pressedTextColor: defaultTextColor
    property color disabledTextColor: defaultTextColor
    property int elide: Text.ElideRight
    property int wrapMode: Text.NoWrap
    property int textHorizontalAlignment: Text.AlignLeft
    property int textVerticalAlignment: Text.AlignVCenter

    // Colours of the part before the knob (leading) and after it (trailing).
    readonly property color _leftColor: !enabled ? checkedDisabledBackgroundColor
                                                : checked ? checkedDefaultBackgroundColor : uncheckedDefaultAlternativeBackgroundColor
    readonly property color _rightColor: !enabled ? uncheckedDisabledBackgroundColor
                                                 : checked ? checkedDefaultAlternativeBackgroundColor : uncheckedDefaultBackgroundColor

    padding: 0
    spacing: 6
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    indicator: Item {
        id: indicator
        objectName: "indicator"
        implicitWidth: 40
        implicitHeight: 24
        x: control.mirrored ? control.width - width - control.rightPadding : control.leftPadding
        y: control.topPadding
        height: control.availableHeight
        width: Math.round(height * 40 / 24)

        readonly property real deltaH: Math.round(height * 3 / 24)
        readonly property real deltaV: Math.round(height * 5 / 24)

        Item {
            id: track
            objectName: "track"
            readonly property real r: height / 2
            y: indicator.deltaV
            height: indicator.height - 2 * indicator.deltaV
            x: indicator.deltaH + r
            width: indicator.width - 2 * (indicator.deltaH + r)

            Rectangle {
                id: leftPart
                objectName: "leftPart"
                x: -track.r
                height: track.height
                radius: track.r
                width: track.r + control.visualPosition * track.width + track.r
                color: control.mirrored ? control._rightColor : control._leftColor
                Behavior on width {
                    enabled: !control.down
                    SmoothedAnimation { velocity: 200 }
                }
            }

            Rectangle {
                objectName: "rightPart"
                x: leftPart.x + leftPart.width - track.r
                height: track.height
                radius: track.r
                width: track.width + 2 * track.r - (x + track.r)
                color: control.mirrored ? control._leftColor : control._rightColor
            }

            ZkRectangle {
                // the knob's shadow
                width: knob.width
                height: knob.height
                radius: width / 2
                x: knob.x
                y: knob.y + 2
                color: "#3D000000"
                fuzzyColor: "#3D000000"
                fuzzyRadius: 2
            }

            ZkRectangle {
                id: knob
                objectName: "knob"
                width: Math.round(track.height * 1.25)
                height: width
                radius: width / 2
                y: (track.height - height) / 2
                x: Math.max(0, Math.min(control.visualPosition * track.width, track.width)) - width / 2
                color: control.checked ? (!control.enabled ? control.checkedDisabledIndicatorColor
                                                           : control.down ? control.checkedPressedIndicatorColor : control.checkedDefaultIndicatorColor)
                                       : (!control.enabled ? control.uncheckedDisabledIndicatorColor
                                                           : control.down ? control.uncheckedPressedIndicatorColor : control.uncheckedDefaultIndicatorColor)
                fuzzyColor: "#1F000000"
                fuzzyRadius: 1
                Behavior on color { ColorAnimation { duration: 50 } }
                Behavior on x {
                    enabled: !control.down
                    SmoothedAnimation { velocity: 200 }
                }
            }
        }
    }

    contentItem: CheckLabel {
        leftPadding: !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        elide: control.elide
        wrapMode: control.wrapMode
        horizontalAlignment: control.textHorizontalAlignment
        verticalAlignment: control.textVerticalAlignment
        color: !control.enabled ? control.disabledTextColor : control.down ? control.pressedTextColor : control.defaultTextColor
    }
}
