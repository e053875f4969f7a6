import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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
            TabButton { text: qsTr("CONFIG") }
            TabButton { text: qsTr("RECORDS (%1)").arg(page.instance ? page.instance.records.count : 0) }
            TabButton { text: qsTr("CSV FILE") }
        }

        StackLayout {
            currentIndex: tabs.currentIndex
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Options: written into the recorder's command line, while it is off.
            ColumnLayout {
                enabled: page.instance && !page.instance.isOn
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
                Label { text: qsTr("Database endpoint"); color: "white" }
                TextField {
                    objectName: "endpointField"
                    Layout.fillWidth: true
                    text: page.instance && page.instance.cassandraEndPointUrl.toString() !== "" ? page.instance.cassandraEndPointUrl.toString() : ""
                    onEditingFinished: page.instance.updateCassandraEndpoint(text)
                }
                CheckBox {
                    text: qsTr("Timestamped replay")
                    checked: page.instance ? page.instance.isInTimestampedReplayMode : false
                    onToggled: page.instance.updateTimestampedReplayMode(checked)
                }
                Label { text: qsTr("Recording filters"); color: "white" }
                TextArea {
                    id: filters
                    Layout.fillWidth: true
                    Layout.preferredHeight: 80
                    text: page.instance ? page.instance.recordFilters : ""
                }
                Button {
                    text: qsTr("APPLY")
                    onClicked: {
                        page.instance.recordFilters = filters.text
                        page.instance.updateRecordFilters(filters.text)
                    }
                }
                Item { Layout.fillHeight: true }
            }

            // Records of the recorder, latest first.
            ColumnLayout {
                spacing: 6
                RowLayout {
                    Button {
                        objectName: "recordingButton"
                        visible: page.instance && !page.instance.offlineMode
                        text: page.instance && page.instance.isRecording ? qsTr("STOP RECORDING") : qsTr("RECORD")
                        onClicked: page.instance.isRecording ? page.instance.stopRecording() : page.instance.startRecording()
                    }
                    Button { objectName: "importButton"; text: qsTr("IMPORT"); onClicked: page.instance.importRecord() }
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
                        required property var model
                        readonly property var record: model.qtObject
                        width: records.width
                        height: recordColumn.implicitHeight + 12
                        color: recordRow.record && recordRow.record.isLoaded ? "#3d4f63" : "#34363c"
                        ColumnLayout {
                            id: recordColumn
                            anchors.fill: parent
                            anchors.margins: 6
                            Label {
                                color: "white"
                                text: recordRow.record ? recordRow.record.name + "  " + RecorderUtils.prettyPrintTime(recordRow.record.durationInSeconds, RecorderTimeFormat.HH_MM_SS_ZZZ) : ""
                            }
                            // The replay of the loaded record: position, speed and the agents replayed.
                            RecordSlider {
                                objectName: "recordSlider"
                                Layout.fillWidth: true
                                visible: recordRow.record && recordRow.record.isLoaded
                                record: recordRow.record
                                onMoveRequested: (seconds) => page.instance.moveCurrentRecordTime(seconds)
                            }
                            RowLayout {
                                visible: recordRow.record && recordRow.record.isLoaded
                                Label {
                                    color: "#e0e0e0"
                                    text: recordRow.record ? RecorderUtils.prettyPrintTime(recordRow.record.replayProgressInSecond, RecorderTimeFormat.HH_MM_SS_ZZZ) : ""
                                }
                                ComboBox {
                                    model: recordRow.record ? recordRow.record.speeds : null
                                    textRole: "label"
                                    currentIndex: recordRow.record && recordRow.record.speed ? recordRow.record.speeds.indexOf(recordRow.record.speed) : -1
                                    onActivated: (index) => page.instance.updateRecordSpeed(recordRow.record, recordRow.record.speeds.get(index))
                                }
                                Label { color: "#e0e0e0"; text: recordRow.record ? recordRow.record.agentsFilterRecap : "" }
                            }
                            Flow {
                                Layout.fillWidth: true
                                visible: recordRow.record && recordRow.record.isLoaded
                                spacing: 4
                                Repeater {
                                    model: recordRow.record ? recordRow.record.agentsFilters : null
                                    delegate: CheckBox {
                                        required property var model
                                        text: model.qtObject ? model.qtObject.name : ""
                                        checked: model.qtObject ? model.qtObject.checked : false
                                        onToggled: model.qtObject.checked = checked
                                    }
                                }
                                Button { text: qsTr("APPLY FILTER"); onClicked: page.instance.beforeUpdateRecordAgentsFilter(recordRow.record) }
                            }
                            RowLayout {
                                Button { text: qsTr("LOAD"); visible: !recordRow.record.isLoaded; onClicked: page.instance.loadRecord(recordRow.record) }
                                Button { text: recordRow.record.isReplaying ? qsTr("PAUSE") : qsTr("PLAY"); visible: recordRow.record.isLoaded
                                         onClicked: recordRow.record.isReplaying ? page.instance.pauseRecord(recordRow.record) : page.instance.playRecord(recordRow.record) }
                                Button { text: qsTr("STOP"); visible: recordRow.record.isLoaded; onClicked: page.instance.stopRecord(recordRow.record) }
                                Button { text: qsTr("DOWNLOAD"); onClicked: page.instance.downloadRecord(recordRow.record) }
                                Button { text: qsTr("DELETE"); onClicked: { confirmRecordDeletion.record = recordRow.record; confirmRecordDeletion.open() } }
                            }
                        }
                    }
                }
            }

            // A CSV record file replayed by the recorder: typed, browsed or dropped (loaded at once
            // while the recorder is on, else kept as the path to load).
            ColumnLayout {
                spacing: 6
                Label { text: qsTr("Record file"); color: "white" }
                TextField {
                    id: pathField
                    Layout.fillWidth: true
                    text: page.instance ? page.instance.currentFilePath : ""
                    onEditingFinished: page.instance.updateFilePath(text)
                }
                RowLayout {
                    Button { text: qsTr("BROWSE"); onClicked: page.instance.browseFileToLoad(pathField.text) }
                    Button { text: qsTr("LOAD"); enabled: page.instance && page.instance.isOn; onClicked: page.instance.loadRecordFile(pathField.text) }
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
