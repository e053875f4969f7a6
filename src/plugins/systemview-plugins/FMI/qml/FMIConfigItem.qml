// The command lines of an FMU wrapper on one host, each with the folder of its unpacked unit
// (typed, or chosen in the platform's folder dialog; read-only while the wrapper runs) and why a
// unit was refused.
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
            property string refusal: ""
            readonly property bool readOnly: !root.instance || root.instance.agentIsRunning
            spacing: 4

            function apply(path) {
                refusal = ""
                if (controller && config && path.length > 0)
                    controller.updateConfigFMUPath(config, path)
            }
            Connections {
                target: unitOptions.config
                ignoreUnknownSignals: true
                function onAgentAlreadyExists(agentName) {
                    unitOptions.refusal = qsTr("An agent with the name %1 already exists.\nImport cancelled").arg(agentName)
                }
            }
            Text {
                text: qsTr("FMU to load")
                color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 14
            }
            Item {
                width: unitOptions.width; height: 24
                S.TextfieldSmallDark {
                    id: fmuInput
                    objectName: "fmuInput"
                    width: parent.width - 28; height: 24
                    enabled: !unitOptions.readOnly
                    selectByMouse: true
                    placeholderText: qsTr("Folder of the unpacked unit")
                    Binding on text { when: !fmuInput.activeFocus; value: unitOptions.config ? unitOptions.config.pathToFMU : ""; restoreMode: Binding.RestoreNone }
                    onEditingFinished: if (unitOptions.config && text !== unitOptions.config.pathToFMU) unitOptions.apply(text)
                }
                S.ButtonIconDark {
                    objectName: "fmuChooser"
                    x: parent.width - 24; width: 24; height: 24
                    enabled: !unitOptions.readOnly
                    text: OmbarbeloFont.iconFolder
                    onClicked: dialog.open()
                }
                FileDialogSystem {
                    id: dialog
                    title: qsTr("FMU to load")
                    directoryOnly: true
                    defaultDirectory: unitOptions.config && unitOptions.config.pathToFMU.length > 0
                                      ? unitOptions.config.pathToFMU
                                      : (unitOptions.controller ? unitOptions.controller.documentsFolder : "")
                    onUrlChosen: function (path) { unitOptions.apply(path) }
                }
            }
            Text {
                objectName: "refusal"
                visible: unitOptions.refusal.length > 0
                width: unitOptions.width
                wrapMode: Text.Wrap
                color: "#ff6b5b"
                text: unitOptions.refusal
            }
        }
    }
}
