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

    OptionField {
        objectName: "broker"
        x: 6; width: root.width - 12; height: 50
        label: qsTr("Broker endpoint")
        editable: root.editable
        value: root.config ? root.config.brokerEndpoint : ""
        onCommitted: function (text) { if (root.config) root.config.updateBrokerEndpoint(text) }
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
        boxText: qsTr("Ruvidevi")
    }
}
