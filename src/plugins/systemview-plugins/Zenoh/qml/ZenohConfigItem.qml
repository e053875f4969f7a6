// The command lines of a Zenoh gateway on one host, each with verbose output, catch-all and the
// network's security.
import QtQuick
import Arbelo.UI.Sketch 1.0 as S

AgentConfigItem {
    details: Component {
        Column {
            id: options
            property var config: null
            property var controller: null
            spacing: 6
            S.CheckboxDark {
                objectName: "verboseBox"
                text: qsTr("Verbose")
                checked: options.config ? options.config.isVerbose : false
                onToggled: if (options.config) options.config.markVerbose(checked)
            }
            S.CheckboxDark {
                objectName: "catchallBox"
                text: qsTr("Catchall")
                checked: options.config ? options.config.catchall : false
                onToggled: if (options.config) options.config.markCatchall(checked)
            }
            SecurityOptions {
                width: options.width
                config: options.config
                controller: options.controller
            }
        }
    }
}
