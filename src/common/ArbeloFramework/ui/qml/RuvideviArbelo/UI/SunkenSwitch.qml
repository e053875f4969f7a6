import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0

// A switch drawn as a sunken track with a knob in a gradient; colours for unchecked, checked and
// disabled tracks and knobs.
T.Switch {
    id: root

    property color uncheckedTrackColor: "#4E5156"
    property color checkedTrackColor: "#F7B942"
    property color disabledTrackColor: "#373940"
    property color knobTopColor: "#FFFFFF"
    property color knobBottomColor: "#C7C7C8"
    property color disabledKnobTopColor: "#9F9F9F"
    property color disabledKnobBottomColor: "#787D86"
    property color textColor: ArbeloTheme.listTextNormal
    property int elide: Text.ElideRight
    property int horizontalAlignment: Text.AlignLeft
    property real trackWidth: 32
    property real trackHeight: 16

    hoverEnabled: true
    spacing: 8
    font: ArbeloTheme.labelTextFont
    implicitWidth: leftPadding + trackWidth + (text.length > 0 ? spacing + implicitContentWidth : 0) + rightPadding
    implicitHeight: Math.max(trackHeight, implicitContentHeight) + topPadding + bottomPadding

    indicator: Rectangle {
        objectName: "track"
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.trackWidth
        height: root.trackHeight
        radius: height / 2
        color: !root.enabled ? root.disabledTrackColor : root.checked ? root.checkedTrackColor : root.uncheckedTrackColor
        antialiasing: UISettings.antialiasing
        // The sunken look: a darker band along the top inner edge.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.35) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0) }
            }
        }
        Rectangle {
            objectName: "knob"
            width: parent.height - 2
            height: width
            radius: width / 2
            y: 1
            x: root.visualPosition * (parent.width - width - 2) + 1
            gradient: Gradient {
                GradientStop { position: 0; color: root.enabled ? root.knobTopColor : root.disabledKnobTopColor }
                GradientStop { position: 1; color: root.enabled ? root.knobBottomColor : root.disabledKnobBottomColor }
            }
            Behavior on x {
                NumberAnimation { duration: ArbeloTheme.motion.duration.fast }
            }
        }
    }
    contentItem: Text {
        leftPadding: root.trackWidth + root.spacing
        text: root.text
        font: root.font
        color: root.textColor
        elide: root.elide
        horizontalAlignment: root.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
        visible: text.length > 0
    }
}
