// The palette of a RecorderAgent instance: the current command line (secrets masked where the
// configuration offers it) and the reason of the last failed start.
import QtQuick

Column {
    id: root
    property var instance: null
    property var controller: instance ? instance.controller : null
    property string startError: ""
    readonly property var config: controller && controller.config !== undefined ? controller.config : null
    spacing: 6
    width: 300

    Connections {
        target: root.controller
        ignoreUnknownSignals: true
        function onAgentStartFailed(program, reason) { root.startError = reason }
    }
    Text {
        objectName: "commandLine"
        visible: text.length > 0
        width: root.width
        wrapMode: Text.WrapAnywhere
        color: "#dfe3e6"
        text: !root.config ? "" : (root.config.displayedCommandLine !== undefined ? root.config.displayedCommandLine
                                                                                  : root.config.commandLine)
    }
    Text {
        objectName: "startError"
        visible: root.startError.length > 0
        width: root.width
        wrapMode: Text.Wrap
        color: "#ff6b5b"
        text: root.startError
    }
}
