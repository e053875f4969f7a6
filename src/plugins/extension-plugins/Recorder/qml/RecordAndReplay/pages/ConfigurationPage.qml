import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import RecordAndReplay 1.0
import "widgets"

// One recorder instance: its options (while off), its records, a record file.
Pane {
    padding: 0
    background: Item {}
    palette.windowText: "#e0e0e0"
    id: page
    property var instance: null
    property bool active: false
    signal back()

    // The tabs in the window's dark colours: the selected one lighter, with white text over an
    // orange bar; the others grey text on dark.
    component PageTab: TabButton {
        id: tab
        contentItem: Text {
            text: tab.text
            font.pixelSize: 13
            font.bold: tab.checked
            color: tab.checked ? "#ffffff" : "#a8aab0"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            implicitHeight: 32
            color: tab.checked ? "#3d3f46" : tab.hovered ? "#303238" : "#1b1c1f"
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width; height: 2
                color: tab.checked ? "#f39200" : "#3d3f46"
            }
        }
    }

    onActiveChanged: {
        if (!active || !instance)
            return
        tabs.currentIndex = !instance.isOn ? 0 : (instance.recordFromFile || instance.offlineMode ? 2 : 1)
        if (tabs.currentIndex === 0)
            nameField.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Button { objectName: "backButton"; text: qsTr("< BACK"); onClicked: page.back() }
            Label { text: page.instance ? page.instance.name : ""; color: "white"; font.pixelSize: 18; Layout.fillWidth: true }
        }

        TabBar {
            id: tabs
            Layout.fillWidth: true
            background: Rectangle { color: "#1b1c1f" }
            PageTab { objectName: "configTabButton"; text: qsTr("CONFIG") }
            PageTab { objectName: "recordsTabButton"; text: qsTr("RECORDS (%1)").arg(page.instance ? page.instance.records.count : 0) }
            PageTab { objectName: "fileTabButton"; text: qsTr("CSV FILE") }
        }

        // How to get to a recording, said where it is needed: a recorder that is off is started
        // from here; one without database records nothing, only replays files.
        Rectangle {
            objectName: "startHint"
            Layout.fillWidth: true
            visible: page.instance !== null && !page.instance.isOn
            implicitHeight: startRow.implicitHeight + 16
            radius: 4
            color: "#3d3f46"
            RowLayout {
                id: startRow
                anchors { fill: parent; margins: 8 }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    color: "#ffffff"
                    text: NetworkConfiguration.isConnected
                          ? qsTr("This recorder is off. Start it, then press START RECORDING on the RECORDS tab.")
                          : qsTr("This recorder is off. Connect your platform, then start it to record.")
                }
                Button {
                    objectName: "startRecorderButton"
                    text: qsTr("START")
                    enabled: NetworkConfiguration.isConnected && page.instance !== null && page.instance.isRunnable
                    onClicked: {
                        page.instance.connectAgent()
                        tabs.currentIndex = 1
                    }
                }
            }
        }

        // The reason of the last load that failed (a record or a file), until the next load.
        Rectangle {
            objectName: "loadingFailure"
            Layout.fillWidth: true
            visible: page.instance !== null && page.instance.loadingFailReason !== ""
            implicitHeight: loadingFailureText.implicitHeight + 16
            radius: 4
            color: "#5c2326"
            border.color: "#ff5252"
            Label {
                id: loadingFailureText
                objectName: "loadingFailureText"
                anchors { fill: parent; margins: 8 }
                wrapMode: Text.Wrap
                color: "#ffffff"
                text: page.instance ? qsTr("The record could not be loaded: %1").arg(page.instance.loadingFailReason) : ""
            }
        }

        StackLayout {
            currentIndex: tabs.currentIndex
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Options: written into the recorder's command line, while it is off (a running
            // recorder keeps those it was started with). The recording filters are sent to it
            // while it runs, and kept for its next start while it is off.
            Flickable {
                id: configFlick
                objectName: "configurationTab"
                clip: true
                contentWidth: width
                contentHeight: configColumn.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: configColumn
                    width: configFlick.width - 8
                    spacing: 6

                    ColumnLayout {
                        objectName: "commandLineOptions"
                        enabled: page.instance && !page.instance.isOn
                        Layout.fillWidth: true
                        spacing: 6
                        Label { text: qsTr("Name"); color: "white" }
                        TextField {
                            id: nameField
                            objectName: "nameField"
                            Layout.fillWidth: true
                            text: page.instance ? page.instance.name : ""
                            onEditingFinished: {
                                if (text.trim() !== "" && !page.instance.isRecorderNameAlreadyUsed(text))
                                    page.instance.updateName(text)
                                else
                                    text = page.instance.name
                            }
                        }
                        CheckBox {
                            objectName: "verboseBox"
                            text: qsTr("Verbose")
                            checked: page.instance ? page.instance.isVerbose : false
                            onToggled: page.instance.updateIsVerbose(checked)
                        }
                        // The record store: the embedded store's folder or a database address;
                        // the field shows what the command line holds.
                        Label { text: qsTr("Database endpoint"); color: "white" }
                        OptionTextField {
                            objectName: "endpointField"
                            placeholderText: qsTr("Folder (/path/to/records) or address (tcp://host:9042)")
                            value: !page.instance ? ""
                                   : page.instance.databaseFolder !== "" ? page.instance.databaseFolder
                                   : page.instance.cassandraEndPointUrl.toString()
                            onCommitted: (text) => page.instance.updateRecordStore(text)
                        }

                        // The database keyspace: letters, digits and underscores only (the instance
                        // drops the rest; the field then shows what was kept).
                        CheckBox {
                            objectName: "customKeyspaceBox"
                            text: qsTr("Custom keyspace")
                            checked: page.instance ? page.instance.useCustomKeyspace : false
                            onToggled: page.instance.updateUseCustomKeyspace(checked)
                        }
                        OptionTextField {
                            objectName: "keyspaceField"
                            visible: page.instance && page.instance.useCustomKeyspace
                            placeholderText: qsTr("Keyspace")
                            value: page.instance ? page.instance.customKeyspace : ""
                            onCommitted: (text) => page.instance.updateCustomKeyspace(text)
                        }

                        // The database's user name and password: the password is typed hidden and
                        // never shown again in the clear.
                        CheckBox {
                            objectName: "authenticationBox"
                            text: qsTr("Authentication")
                            checked: page.instance ? page.instance.useAuthentication : false
                            onToggled: page.instance.updateUseAuthentication(checked)
                        }
                        ColumnLayout {
                            visible: page.instance && page.instance.useAuthentication
                            Layout.fillWidth: true
                            Layout.leftMargin: 24
                            spacing: 6
                            OptionTextField {
                                objectName: "usernameField"
                                placeholderText: qsTr("Username")
                                value: page.instance ? page.instance.username : ""
                                onCommitted: (text) => page.instance.updateUsername(text)
                            }
                            OptionTextField {
                                objectName: "passwordField"
                                placeholderText: qsTr("Password")
                                echoMode: TextInput.Password
                                inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                value: page.instance ? page.instance.password : ""
                                onCommitted: (text) => page.instance.updatePassword(text)
                            }
                        }

                        // The agent network's security: certificates of the recorder's host.
                        SecurityOptions {
                            objectName: "securityOptions"
                            Layout.fillWidth: true
                            plainCheckBox: true
                            config: securityConfig
                            controller: page.instance && page.instance.instance ? page.instance.instance.controller : null
                        }

                        CheckBox {
                            objectName: "timestampedReplayBox"
                            text: qsTr("Timestamped replay")
                            checked: page.instance ? page.instance.isInTimestampedReplayMode : false
                            onToggled: page.instance.updateTimestampedReplayMode(checked)
                        }
                    }

                    ColumnLayout {
                        objectName: "recordingFilters"
                        enabled: page.instance !== null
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
                            text: page.instance ? page.instance.recordFilters : ""
                        }
                        Button {
                            objectName: "applyFiltersButton"
                            text: qsTr("APPLY")
                            onClicked: {
                                page.instance.recordFilters = filters.text
                                if (page.instance.isOn)
                                    page.instance.updateRecordFilters(filters.text)
                            }
                        }
                    }
                }
            }

            // Records of the recorder, latest first.
            ColumnLayout {
                spacing: 6
                // A positioner: it follows the buttons shown even when they change while the tab is hidden.
                Row {
                    spacing: 6
                    Layout.preferredHeight: importButton.implicitHeight
                    Button {
                        objectName: "recordingButton"
                        visible: page.instance && !page.instance.offlineMode
                        enabled: page.instance && page.instance.isOn
                        text: page.instance && page.instance.isRecording ? qsTr("STOP RECORDING") : qsTr("START RECORDING")
                        onClicked: page.instance.isRecording ? page.instance.stopRecording() : page.instance.startRecording()
                    }
                    Button {
                        objectName: "pauseRecordingButton"
                        visible: page.instance && page.instance.isRecording
                        text: page.instance && page.instance.isRecordingPaused ? qsTr("RESUME") : qsTr("PAUSE")
                        onClicked: page.instance.isRecordingPaused ? page.instance.resumeRecording() : page.instance.pauseRecording()
                    }
                    Button { id: importButton; objectName: "importButton"; text: qsTr("IMPORT"); onClicked: page.instance.importRecord() }
                }
                Label {
                    objectName: "offlineHint"
                    Layout.fillWidth: true
                    visible: page.instance !== null && page.instance.offlineMode
                    wrapMode: Text.WordWrap
                    color: "#ffffff"
                    text: qsTr("Recording needs a database endpoint: set one on the CONFIG tab while the recorder is off. Without one, the recorder replays CSV files.")
                }
                // Always in the layout (an empty line while not recording).
                Label {
                    objectName: "recordingState"
                    color: "#ff5252"
                    text: !page.instance || !page.instance.isRecording ? ""
                        : "REC " + RecorderUtils.prettyPrintTime(page.instance.recordingProgressInSeconds, RecorderTimeFormat.HH_MM_SS_WITH_SPACES)
                          + (page.instance.isRecordingPaused ? " " + qsTr("paused") : "")
                }
                ListView {
                    id: records
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 4
                    model: SortFilterRecords { sourceModel: page.instance ? page.instance.records : null }
                    delegate: Rectangle {
                        id: recordRow
                        objectName: "recordRow"
                        required property var model
                        readonly property var record: model.qtObject
                        width: records.width
                        height: recordColumn.implicitHeight + 12
                        color: recordRow.record && recordRow.record.isLoaded ? "#3d4f63" : "#34363c"
                        ColumnLayout {
                            id: recordColumn
                            anchors.fill: parent
                            anchors.margins: 6
                            // The name, renamed on the recorder where it is confirmed; an empty name
                            // or one another record holds brings the former name back.
                            RowLayout {
                                Layout.fillWidth: true
                                TextField {
                                    id: recordName
                                    objectName: "recordName_" + (recordRow.record ? recordRow.record.name : "")
                                    // (it takes the room the duration leaves, however narrow the window)
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 40
                                    color: "white"
                                    background: Rectangle {
                                        color: recordName.activeFocus ? "#202125" : "transparent"
                                        border.color: recordName.activeFocus ? "#6a6c74" : "transparent"
                                        radius: 2
                                    }
                                    text: recordRow.record ? recordRow.record.name : ""
                                    onEditingFinished: {
                                        const name = text.trim()
                                        if (recordRow.record && name !== "" && name !== recordRow.record.name
                                                && !page.instance.isRecordNameAlreadyUsed(name))
                                            page.instance.updateRecordName(recordRow.record, name)
                                        text = Qt.binding(() => recordRow.record ? recordRow.record.name : "")
                                    }
                                }
                                Label {
                                    objectName: "recordDuration"
                                    color: "white"
                                    text: recordRow.record ? RecorderUtils.prettyPrintTime(recordRow.record.durationInSeconds, RecorderTimeFormat.HH_MM_SS_ZZZ) : ""
                                }
                            }
                            // The replay of the loaded record: position, speed and the agents replayed.
                            RecordReplay {
                                Layout.fillWidth: true
                                record: recordRow.record
                                instance: page.instance
                            }
                            // A record deleted with its recorder leaves its row empty until the row goes.
                            // The buttons go on to a second line where the window is too narrow.
                            Flow {
                                readonly property bool loaded: recordRow.record ? recordRow.record.isLoaded : false
                                readonly property bool replaying: recordRow.record ? recordRow.record.isReplaying : false
                                id: recordButtons
                                Layout.fillWidth: true
                                spacing: 4
                                Button { objectName: "loadRecordButton"; text: qsTr("LOAD"); visible: !recordButtons.loaded; onClicked: page.instance.loadRecord(recordRow.record) }
                                Button { objectName: "playRecordButton"; text: recordButtons.replaying ? qsTr("PAUSE") : qsTr("PLAY"); visible: recordButtons.loaded
                                         onClicked: recordButtons.replaying ? page.instance.pauseRecord(recordRow.record) : page.instance.playRecord(recordRow.record) }
                                Button { objectName: "stopRecordButton"; text: qsTr("STOP"); visible: recordButtons.loaded; onClicked: page.instance.stopRecord(recordRow.record) }
                                Button { objectName: "downloadRecordButton"; text: qsTr("DOWNLOAD"); onClicked: page.instance.downloadRecord(recordRow.record) }
                                Button { objectName: "deleteRecordButton"; text: qsTr("DELETE"); onClicked: { confirmRecordDeletion.record = recordRow.record; confirmRecordDeletion.open() } }
                            }
                        }
                    }
                }
            }

            // A CSV record file replayed by the recorder: typed, browsed or dropped (loaded at once
            // while the recorder is on, else kept as the path to load). LOAD waits for a path: the
            // field says what it wants while it is empty. The file the recorder holds shows under
            // it (its name, its folder, its length and its agents) with its replay.
            ColumnLayout {
                spacing: 6
                Label { text: qsTr("Record file"); color: "white" }
                TextField {
                    id: pathField
                    objectName: "recordFilePathField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Path of a CSV record file: type it, browse or drop the file")
                    text: page.instance ? page.instance.currentFilePath : ""
                    onEditingFinished: page.instance.updateFilePath(text)
                }
                RowLayout {
                    Button { objectName: "browseRecordFileButton"; text: qsTr("BROWSE"); onClicked: page.instance.browseFileToLoad(pathField.text) }
                    Button {
                        objectName: "loadRecordFileButton"
                        text: qsTr("LOAD")
                        enabled: page.instance !== null && page.instance.isOn && pathField.text.trim() !== ""
                        onClicked: page.instance.loadRecordFile(pathField.text)
                    }
                }
                Rectangle {
                    id: fileRecord
                    objectName: "fileRecord"
                    // The record of a file is named by the file's path.
                    readonly property var record: page.instance ? page.instance.recordFromFile : null
                    readonly property string path: record ? record.name : ""
                    readonly property int nameStart: path.search(/[^\/\\]*$/)
                    readonly property bool loaded: record ? record.isLoaded : false
                    readonly property bool replaying: record ? record.isReplaying : false
                    visible: record !== null
                    Layout.fillWidth: true
                    implicitHeight: fileColumn.implicitHeight + 12
                    color: loaded ? "#3d4f63" : "#34363c"
                    ColumnLayout {
                        id: fileColumn
                        anchors.fill: parent
                        anchors.margins: 6
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                objectName: "fileRecordName"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 40
                                elide: Text.ElideMiddle
                                color: "white"
                                font.bold: true
                                text: fileRecord.path.slice(fileRecord.nameStart)
                            }
                            Label {
                                objectName: "recordDuration"
                                color: "white"
                                text: fileRecord.record ? RecorderUtils.prettyPrintTime(fileRecord.record.durationInSeconds, RecorderTimeFormat.HH_MM_SS_ZZZ) : ""
                            }
                        }
                        Label {
                            objectName: "fileRecordFolder"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 40
                            visible: text !== ""
                            elide: Text.ElideMiddle
                            color: "#bdbdbd"
                            font.pixelSize: 11
                            text: fileRecord.path.slice(0, Math.max(fileRecord.nameStart - 1, 0))
                        }
                        RecordReplay {
                            Layout.fillWidth: true
                            record: fileRecord.record
                            instance: page.instance
                        }
                        Row {
                            visible: fileRecord.loaded
                            spacing: 4
                            Button { objectName: "filePlayButton"; text: fileRecord.replaying ? qsTr("PAUSE") : qsTr("PLAY")
                                     onClicked: fileRecord.replaying ? page.instance.pauseRecord(fileRecord.record) : page.instance.playRecord(fileRecord.record) }
                            Button { objectName: "fileStopButton"; text: qsTr("STOP"); onClicked: page.instance.stopRecord(fileRecord.record) }
                        }
                    }
                }
                DropAreaWithOverlay {
                    objectName: "recordFileDropArea"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    onFileDropped: (fileUrl) => {
                        if (!page.instance)
                            return
                        if (page.instance.isOn)
                            page.instance.loadRecordUrl(fileUrl)
                        else
                            page.instance.recordCsvFileDropped(fileUrl)
                    }
                }
            }
        }
    }

    // The instance's security options under the names the shared security view reads.
    QtObject {
        id: securityConfig
        readonly property var host: page.instance && page.instance.encounteredAgentsOnHost ? page.instance.encounteredAgentsOnHost.host : null
        readonly property bool isRuvideviSecurityActivated: page.instance ? page.instance.isRuvideviSecurityActivate : false
        readonly property bool isOnLocalMachine: host ? host.isLocalMachine : true
        readonly property string privateAgentCertificateFilePath: page.instance ? page.instance.privateAgentCertificateFilePath : ""
        readonly property string publicCertificatesDirectoryPath: page.instance ? page.instance.publicCertificatesDirectoryPath : ""
        function updateIsRuvideviSecurityActivated(value) { if (page.instance) page.instance.updateIsRuvideviSecurityActivate(value) }
        function updatePrivateAgentCertificateFilePath(path) { if (page.instance) page.instance.updatePrivateAgentCertificateFilePath(path) }
        function updatePublicCertificatesDirectoryPath(path) { if (page.instance) page.instance.updatePublicCertificatesDirectoryPath(path) }
    }

    Dialog {
        id: confirmRecordDeletion
        palette.windowText: "#202020"
        property var record: null
        anchors.centerIn: parent
        modal: true
        title: qsTr("Do you want to delete record '%1' ?").arg(record ? record.name : "")
        standardButtons: Dialog.Ok | Dialog.Cancel
        onAccepted: { if (record) page.instance.deleteRecord(record); record = null }
        onRejected: record = null
    }
}
