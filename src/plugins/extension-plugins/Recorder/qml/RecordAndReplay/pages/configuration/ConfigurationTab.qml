import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import RecordAndReplay 1.0

// The CONFIG tab. Options: written into the recorder's command line, while it is off (a running
// recorder keeps those it was started with). The recording filters are sent to it while it runs,
// and kept for its next start while it is off.
Flickable {
    id: tab
    property var instance: null

    // The name field takes the focus (a configuration opened on a recorder that is off).
    function focusName() { nameField.forceActiveFocus() }

    // A text option of the recorder: shows the instance's value and hands the typed text on when
    // it is confirmed or the field loses the focus; it then shows the instance's value again (which
    // may have been cleaned).
    component OptionTextField: TextField {
        id: field
        property string value: ""
        signal committed(string text)
        Layout.fillWidth: true
        text: value
        onEditingFinished: {
            // (a field left as its recorder goes, with the window back on the list, hands nothing on)
            if (text !== value && tab.instance)
                committed(text)
            text = Qt.binding(() => field.value)
        }
    }

    objectName: "configurationTab"
    clip: true
    contentWidth: width
    contentHeight: configColumn.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: configColumn
        width: tab.width - 8
        spacing: 6

        ColumnLayout {
            objectName: "commandLineOptions"
            enabled: tab.instance && !tab.instance.isOn
            Layout.fillWidth: true
            spacing: 6
            Label { text: qsTr("Name"); color: "white" }
            TextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                text: tab.instance ? tab.instance.name : ""
                // A new name is asked for only when it differs, is not empty and no other agent of
                // the view holds it; the field then shows the recorder's name again (also that of
                // the next recorder opened).
                onEditingFinished: {
                    if (tab.instance && text !== tab.instance.name && text.trim() !== ""
                            && !tab.instance.isRecorderNameAlreadyUsed(text))
                        tab.instance.updateName(text)
                    text = Qt.binding(() => tab.instance ? tab.instance.name : "")
                }
            }
            CheckBox {
                objectName: "verboseBox"
                text: qsTr("Verbose")
                checked: tab.instance ? tab.instance.isVerbose : false
                onToggled: tab.instance.updateIsVerbose(checked)
            }
            // The record store: the embedded store's folder or a database address;
            // the field shows what the command line holds.
            Label { text: qsTr("Database endpoint"); color: "white" }
            OptionTextField {
                objectName: "endpointField"
                placeholderText: qsTr("Folder (/path/to/records) or address (tcp://host:9042)")
                value: !tab.instance ? ""
                       : tab.instance.databaseFolder !== "" ? tab.instance.databaseFolder
                       : tab.instance.cassandraEndPointUrl.toString()
                onCommitted: (text) => tab.instance.updateRecordStore(text)
            }

            // The database keyspace: letters, digits and underscores only (the instance
            // drops the rest; the field then shows what was kept).
            CheckBox {
                objectName: "customKeyspaceBox"
                text: qsTr("Custom keyspace")
                checked: tab.instance ? tab.instance.useCustomKeyspace : false
                onToggled: tab.instance.updateUseCustomKeyspace(checked)
            }
            OptionTextField {
                objectName: "keyspaceField"
                visible: tab.instance && tab.instance.useCustomKeyspace
                placeholderText: qsTr("Keyspace")
                value: tab.instance ? tab.instance.customKeyspace : ""
                onCommitted: (text) => tab.instance.updateCustomKeyspace(text)
            }

            // The database's user name and password: the password is typed hidden and
            // never shown again in the clear.
            CheckBox {
                objectName: "authenticationBox"
                text: qsTr("Authentication")
                checked: tab.instance ? tab.instance.useAuthentication : false
                onToggled: tab.instance.updateUseAuthentication(checked)
            }
            ColumnLayout {
                visible: tab.instance && tab.instance.useAuthentication
                Layout.fillWidth: true
                Layout.leftMargin: 24
                spacing: 6
                OptionTextField {
                    objectName: "usernameField"
                    placeholderText: qsTr("Username")
                    value: tab.instance ? tab.instance.username : ""
                    onCommitted: (text) => tab.instance.updateUsername(text)
                }
                OptionTextField {
                    objectName: "passwordField"
                    placeholderText: qsTr("Password")
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    value: tab.instance ? tab.instance.password : ""
                    onCommitted: (text) => tab.instance.updatePassword(text)
                }
            }

            // The agent network's security: certificates of the recorder's host.
            SecurityOptions {
                objectName: "securityOptions"
                Layout.fillWidth: true
                plainCheckBox: true
                config: securityConfig
                controller: tab.instance && tab.instance.instance ? tab.instance.instance.controller : null
            }

            CheckBox {
                objectName: "timestampedReplayBox"
                text: qsTr("Timestamped replay")
                checked: tab.instance ? tab.instance.isInTimestampedReplayMode : false
                onToggled: tab.instance.updateTimestampedReplayMode(checked)
            }
        }

        ColumnLayout {
            objectName: "recordingFilters"
            enabled: tab.instance !== null
            Layout.fillWidth: true
            spacing: 6
            Label { text: qsTr("Recording filters"); color: "white" }
            TextArea {
                id: filters
                objectName: "filtersArea"
                Layout.fillWidth: true
                Layout.preferredHeight: 80
                color: "white"
                wrapMode: TextEdit.Wrap
                background: Rectangle { color: "#1b1c1f"; border.color: filters.activeFocus ? "#8a8c94" : "#4a4c54"; radius: 2 }
                text: tab.instance ? tab.instance.recordFilters : ""
            }
            Button {
                objectName: "applyFiltersButton"
                text: qsTr("APPLY")
                onClicked: {
                    tab.instance.recordFilters = filters.text
                    if (tab.instance.isOn)
                        tab.instance.updateRecordFilters(filters.text)
                }
            }
        }
    }

    // The instance's security options under the names the shared security view reads.
    QtObject {
        id: securityConfig
        readonly property var host: tab.instance && tab.instance.encounteredAgentsOnHost ? tab.instance.encounteredAgentsOnHost.host : null
        readonly property bool isRuvideviSecurityActivated: tab.instance ? tab.instance.isRuvideviSecurityActivate : false
        readonly property bool isOnLocalMachine: host ? host.isLocalMachine : true
        readonly property string privateAgentCertificateFilePath: tab.instance ? tab.instance.privateAgentCertificateFilePath : ""
        readonly property string publicCertificatesDirectoryPath: tab.instance ? tab.instance.publicCertificatesDirectoryPath : ""
        function updateIsRuvideviSecurityActivated(value) { if (tab.instance) tab.instance.updateIsRuvideviSecurityActivate(value) }
        function updatePrivateAgentCertificateFilePath(path) { if (tab.instance) tab.instance.updatePrivateAgentCertificateFilePath(path) }
        function updatePublicCertificatesDirectoryPath(path) { if (tab.instance) tab.instance.updatePublicCertificatesDirectoryPath(path) }
    }
}
