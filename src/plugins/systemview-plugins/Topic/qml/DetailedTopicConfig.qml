// The options of one command line of a topic store: its Cassandra database (the endpoint shown
// while the box is ticked), verbose output and the agent network's security.
import QtQuick
import Arbelo.UI.Sketch 1.0 as S
import RuvideviArbelo 1.0

Column {
    id: root
    property var config: null
    property var controller: null
    property bool editable: true
    width: parent ? parent.width : 300
    spacing: 6

    S.CheckboxDark {
        objectName: "cassandraBox"
        text: qsTr("Cassandra")
        enabled: root.editable
        checked: root.config ? root.config.isCassandraActivated : false
        onToggled: if (root.config) root.config.updateIsCassandraActivated(checked)
    }
    OptionField {
        objectName: "broker"
        visible: root.config ? root.config.isCassandraActivated : false
        x: 6; width: root.width - 12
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
        editorHasSecurity: NetworkConfiguration.isRuvideviSecurityActivated
    }
}
