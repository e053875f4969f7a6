import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import RecordAndReplay 1.0
import "configuration"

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
            configurationTab.focusName()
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

            ConfigurationTab { id: configurationTab; instance: page.instance }
            RecordsTab { instance: page.instance }
            FileTab { instance: page.instance }
        }
    }
}
