import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import RecordAndReplay 1.0
import "pages"
import "overlays"

// The "Record & Replay" window: the recorders of the current view, and the configuration, records
// and record file of the one chosen.
ArbeloModuleItem {
    id: root
    windowTitle: qsTr("Record & Replay")
    windowColor: "#26272b"
    windowMinimumWidth: 420
    windowMinimumHeight: 600
    windowWidth: 420
    windowHeight: 726

    // The recorder instances of the view when a creation was asked for (null while none is
    // awaited): the first instance not among them is the new recorder's, whose configuration opens.
    property var instancesBeforeCreation: null

    function currentInstances() {
        const list = []
        const recorders = root.arbeloModule ? root.arbeloModule.recorders : null
        for (let i = 0; recorders && i < recorders.count; ++i) {
            const instances = recorders.get(i).instances
            for (let j = 0; j < instances.count; ++j)
                list.push(instances.get(j))
        }
        return list
    }

    // Every recorder made from the window is reported to the usage analytics first; its
    // configuration opens as soon as its instance appears, the name focused.
    function createRecorder() {
        Analytics.trackEvent(Analytics.systemViewCategory, "New recorder")
        root.instancesBeforeCreation = root.currentInstances()
        root.arbeloModule.createRecorder()
        // (its row, when the list shows it, may tell first)
        Qt.callLater(root.openCreatedRecorder)
    }

    function openCreatedRecorder() {
        if (root.instancesBeforeCreation === null)
            return
        for (const instance of root.currentInstances()) {
            if (root.instancesBeforeCreation.indexOf(instance) < 0) {
                root.openConfiguration(instance)
                return
            }
        }
    }

    function openConfiguration(instance) {
        root.instancesBeforeCreation = null
        root.arbeloModule.currentRecorder = instance
        pages.currentIndex = 1
    }

    function backToRecorders() {
        pages.currentIndex = 0
        if (root.arbeloModule)
            root.arbeloModule.currentRecorder = null
    }

    Connections {
        target: root.arbeloModule
        ignoreUnknownSignals: true
        function onCurrentRecorderChanged() {
            if (!root.arbeloModule.currentRecorder)
                pages.currentIndex = 0
        }
    }
    // Off the network no recorder answers: back to the list.
    Connections {
        target: NetworkConfiguration
        function onIsConnectedChanged() {
            if (!NetworkConfiguration.isConnected)
                root.backToRecorders()
        }
    }

    // A window opened on a view without recorder makes one and opens it.
    property bool firstRecorderChecked: false
    function createFirstRecorder() {
        if (firstRecorderChecked || root.arbeloModule === null || root.arbeloModule === undefined)
            return
        firstRecorderChecked = true
        if (root.arbeloModule.recorders.count === 0)
            root.createRecorder()
    }
    onArbeloModuleChanged: createFirstRecorder()
    Component.onCompleted: createFirstRecorder()

    // The header, an import that stopped on a recorder of the view (shown until it is dismissed,
    // the latest replacing the one shown: its progress closes as a completed import's does), then
    // the pages.
    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: windowHeader
            objectName: "windowHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            color: "#1b1c1f"
            Image {
                source: "qrc:/resources/RecordAndReplay/header.svg"
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                height: 28; fillMode: Image.PreserveAspectFit
            }
            // Recorders can be started and replayed only on the network.
            Label {
                objectName: "connectionWarning"
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                visible: !NetworkConfiguration.isConnected
                text: qsTr("Please connect your platform")
                color: "#ffb74d"
                font.pixelSize: 12
            }
        }

        Rectangle {
            id: failureNotice
            objectName: "failureNotice"
            property string text: ""
            visible: text !== ""
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.bottomMargin: 0
            Layout.preferredHeight: failureRow.implicitHeight + 16
            radius: 4
            color: "#5c2326"
            border.color: "#ff5252"
            // The clicks on the notice stay on it.
            MouseArea { anchors.fill: parent }
            RowLayout {
                id: failureRow
                anchors { fill: parent; margins: 8 }
                spacing: 8
                Label {
                    objectName: "failureText"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    color: "#ffffff"
                    text: failureNotice.text
                }
                Button {
                    objectName: "failureOkButton"
                    text: qsTr("OK")
                    onClicked: failureNotice.text = ""
                }
            }
        }

        StackLayout {
            id: pages
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: 0

            RecordersPage {
                module: root.arbeloModule
                onCreateRequested: root.createRecorder()
                onInstanceSelected: (instance) => root.openConfiguration(instance)
                onInstanceAppeared: root.openCreatedRecorder()
            }

            ConfigurationPage {
                id: configuration
                instance: root.arbeloModule ? root.arbeloModule.currentRecorder : null
                active: pages.currentIndex === 1
                onBack: root.backToRecorders()
            }
        }
    }

    Connections {
        target: root.arbeloModule
        ignoreUnknownSignals: true
        function onFailureReported(text) { failureNotice.text = text }
    }

    // Long operations of the instance shown: a progress bar with a cancel where one is possible,
    // a busy indicator for those without progress.
    ProgressFeedback {
        objectName: "progressOverlay"
        anchors { fill: parent; topMargin: windowHeader.height }
        instance: pages.currentIndex === 1 && root.arbeloModule ? root.arbeloModule.currentRecorder : null
    }
    BusyFeedback {
        objectName: "busyOverlay"
        anchors { fill: parent; topMargin: windowHeader.height }
        instance: pages.currentIndex === 1 && root.arbeloModule ? root.arbeloModule.currentRecorder : null
    }
}
