import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The CSV FILE tab: a CSV record file replayed by the recorder, typed, browsed or dropped (loaded
// at once while the recorder is on, else kept as the path to load). LOAD waits for a path: the
// field says what it wants while it is empty. The file the recorder holds shows under it (its
// name, its folder, its length and its agents) with its replay.
ColumnLayout {
    id: tab
    property var instance: null
    spacing: 6
    Label { text: qsTr("Record file"); color: "white" }
    TextField {
        id: pathField
        objectName: "recordFilePathField"
        Layout.fillWidth: true
        placeholderText: qsTr("Path of a CSV record file: type it, browse or drop the file")
        text: tab.instance ? tab.instance.currentFilePath : ""
        onEditingFinished: if (tab.instance) tab.instance.updateFilePath(text)
    }
    RowLayout {
        Button { objectName: "browseRecordFileButton"; text: qsTr("BROWSE"); onClicked: tab.instance.browseFileToLoad(pathField.text) }
        Button {
            objectName: "loadRecordFileButton"
            text: qsTr("LOAD")
            enabled: tab.instance !== null && tab.instance.isOn && pathField.text.trim() !== ""
            onClicked: tab.instance.loadRecordFile(pathField.text)
        }
    }
    FileRecordItem {
        record: tab.instance ? tab.instance.recordFromFile : null
        instance: tab.instance
        visible: record !== null
        Layout.fillWidth: true
    }
    DropAreaWithOverlay {
        objectName: "recordFileDropArea"
        Layout.fillWidth: true
        Layout.fillHeight: true
        onFileDropped: (fileUrl) => {
            if (!tab.instance)
                return
            if (tab.instance.isOn)
                tab.instance.loadRecordUrl(fileUrl)
            else
                tab.instance.recordCsvFileDropped(fileUrl)
        }
    }
}
