// An agent class's instance in a system view, drawn as the framework paints class instances (its
// body and header in the instance's colour, its icon, name and class, how many of its agents run)
// with the labels of the IOs the member shows, each on the row of its connection point.
import QtQuick
import Arbelo.SystemView
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

Item {
    id: root
    property var instance: null
    property bool showClassInputs: true
    property bool showAgentInputs: true
    property bool showClassOutputs: true
    property bool showAgentOutputs: true
    readonly property bool allowsHorizontalResizing: true
    readonly property bool allowsVerticalResizing: true
    readonly property var theme: SystemViewTheme.palette
    readonly property bool running: instance ? instance.agentIsRunning : false
    readonly property int runningCount: instance ? instance.numberOfRunningInstances : 0
    readonly property color textColor: running ? theme.activeTextColor : theme.textColor
    readonly property bool atFirstLevel: instance ? instance.isAtFirstLevel : true
    readonly property int instanceColor: instance ? instance.color : 0
    readonly property string className: instance && instance.classObject ? instance.classObject.name : "N/A"
    readonly property string title: instance && instance.name.length > 0 ? instance.name : className
    readonly property bool showsBothSides: (showClassInputs || showAgentInputs) && (showClassOutputs || showAgentOutputs)
    readonly property string subtitle: instance && instance.name.length > 0 && instance.name !== className ? className : ""

    Rectangle {
        objectName: "body"
        anchors.fill: parent
        radius: 5
        color: root.theme.instanceColorFor(root.atFirstLevel, root.instanceColor, SystemDocumentColorUsage.INSTANCE_DEFAULT_FILL)
        border.width: root.theme.classBorderVisible ? 1 : 0
        border.color: root.theme.classBorderColor
    }
    // The header: filled for an agent (in the running colour while it runs).
    Item {
        width: root.width; height: 60
        clip: true
        Rectangle {
            objectName: "header"
            width: parent.width; height: parent.height + 5
            radius: 5
            color: root.running ? root.theme.classAgentOnHeaderColor
                                : root.theme.instanceColorFor(root.atFirstLevel, root.instanceColor,
                                                              SystemDocumentColorUsage.INSTANCE_DEFAULT_HEADER)
        }
    }
    Text {
        x: 14; y: 10; width: 16; height: 16
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        font.family: OmbsystemFont.family; font.pointSize: 16
        text: root.instance ? OmbsystemFont.iconEnumValueToText(root.instance.icon) : ""
        color: root.textColor
    }
    Text {
        objectName: "titleText"
        x: 36; y: 6; width: root.width - 36 - 12
        text: root.title
        font.family: "Asap Condensed"; font.pointSize: 20; font.weight: Font.DemiBold
        color: root.textColor
        elide: Text.ElideRight
    }
    Text {
        objectName: "subtitleText"
        x: 14; y: 29; width: root.width - 14 - (badge.visible ? 40 : 12)
        text: root.subtitle
        font.family: "Asap Condensed"; font.pointSize: 16; font.weight: Font.DemiBold
        color: root.textColor
        elide: Text.ElideRight
    }
    Rectangle {
        id: badge
        objectName: "runningCount"
        visible: root.running && root.runningCount >= 1
        x: root.width - 36; y: 30; width: 24; height: 20
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(root.textColor.r, root.textColor.g, root.textColor.b, 0.4)
        Text {
            anchors.centerIn: parent
            text: root.runningCount
            font.family: "Asap Condensed"; font.pointSize: 16; font.bold: true
            color: root.textColor
        }
    }
    Repeater { model: root.showClassInputs && root.instance ? root.instance.inputs : null; delegate: label }
    Repeater { model: root.showAgentInputs && root.instance ? root.instance.agentInputs : null; delegate: label }
    Repeater { model: root.showClassOutputs && root.instance ? root.instance.outputs : null; delegate: label }
    Repeater { model: root.showAgentOutputs && root.instance ? root.instance.agentOutputs : null; delegate: label }
    Component {
        id: label
        Text {
            required property var model
            readonly property var io: model.qtObject
            readonly property point port: {
                root.width
                root.height
                return io ? SystemViewManager.ioPosition(root.instance, io) : Qt.point(0, 0)
            }
            readonly property bool input: io ? io.isInput : false
            objectName: "ioLabel_" + (io ? io.name : "")
            x: input ? port.x + 14 : port.x - width - 2
            y: port.y - 11
            width: root.width / (root.showsBothSides ? 2 : 1) - 16; height: 22
            text: io ? io.name : ""
            horizontalAlignment: input ? Text.AlignLeft : Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            elide: input ? Text.ElideRight : Text.ElideLeft
            font.family: "Asap Condensed"; font.pointSize: 14
            color: root.running && io && !io.isInRunningInstance ? root.theme.missingIoTextColor : root.theme.ioTextColor
        }
    }
}
