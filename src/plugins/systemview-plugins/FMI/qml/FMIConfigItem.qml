// The command lines of an FMU wrapper on one host, each with the folder of its unpacked unit
// (chosen in the platform's folder dialog on the editor's machine, typed for another host; shown
// whole, elided in its middle; read-only while the wrapper runs). Why a unit was refused is told
// by the instance's item in the view.
import QtQuick
import Arbelo.UI 1.0
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

AgentConfigItem {
    id: root
    details: Component {
        Column {
            id: unitOptions
            property var config: null
            property var controller: null
            readonly property bool readOnly: !root.instance || root.instance.agentIsRunning
            spacing: 4

            function apply(path) {
                if (controller && config && path.length > 0)
                    controller.updateConfigFMUPath(config, path)
            }
            DarkCertificateInput {
                objectName: "fmuInput"
                width: unitOptions.width; height: 50
                label: qsTr("FMU to load")
                onlyDirectory: true
                showsWholePath: true
                readOnly: unitOptions.readOnly
                isOnLocalMachine: unitOptions.config ? unitOptions.config.isOnLocalMachine : true
                currentURL: unitOptions.config ? unitOptions.config.pathToFMU : ""
                fileDialogDirectory: unitOptions.config && unitOptions.config.pathToFMU.length > 0
                                     ? unitOptions.config.pathToFMU
                                     : (unitOptions.controller ? unitOptions.controller.documentsFolder : "")
                onUrlChosen: (url) => unitOptions.apply(url)
            }
        }
    }
}
