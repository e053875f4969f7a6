// The options of one command line of a Kafka gateway: the broker endpoint (left unchecked: the
// gateway says whether it reaches it), verbose output and the network's security.
import QtQuick
import Arbelo.UI.Sketch 1.0 as S

Column {
    id: root
    property var config: null
    property var controller: null
    property bool editable: true
    width: parent ? parent.width : 300
    spacing: 6

    Column {
        x: 6; width: root.width - 12
        spacing: 4
        Text {
            width: parent.width; height: 16
            text: qsTr("Broker endpoint")
            color: S.ArbeloUISketchTheme.ombGreyGrey4; font.family: "Asap"; font.pixelSize: 14
            elide: Text.ElideRight
        }
        S.TextfieldSmallDark {
            id: brokerInput
            objectName: "brokerInput"
            width: parent.width; height: 24
            enabled: root.editable
            selectByMouse: true
            placeholderText: ""
            property bool cancelled: false
            Keys.onEscapePressed: { cancelled = true; focus = false }
            onActiveFocusChanged: if (activeFocus) cancelled = false
            Binding on text { when: !brokerInput.activeFocus; value: root.config ? root.config.brokerEndpoint : "" }
            onEditingFinished: {
                if (!cancelled && root.config && text !== root.config.brokerEndpoint)
                    root.config.updateBrokerEndpoint(text)
            }
        }
    }
    S.CheckboxDark {
        objectName: "verboseBox"
        text: qsTr("Verbose")
        enabled: root.editable
        checked: root.config ? root.config.isVerbose : false
        onToggled: if (root.config) root.config.markVerbose(checked)
    }
    SecurityOptions {
        config: root.config
        controller: root.controller
        editable: root.editable
    }
}
