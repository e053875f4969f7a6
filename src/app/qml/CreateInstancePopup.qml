import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import Arbelo.SystemView 1.0
import Arbelo.UI.Sketch.impl 1.0 as I

// "Create instance": an instance of a library class, or of a new class whose path is typed
// (packages joined by "::"), at a point of the window (NaN: somewhere in view), with its colour
// and icon (an existing class's to begin with, grey and the class icon for a new class).
Dialog {
    id: root
    objectName: "createInstancePopup"

    property real targetX: NaN
    property real targetY: NaN
    // The group at the point may hold an agent.
    property bool parentAcceptsAgent: true
    // What the typed class path stands for (Arbelo.classPathChoice).
    property var choice: Arbelo.classPathChoice("")
    readonly property string classPath: classField.text.trim()
    readonly property bool hasClass: classPath !== "" && choice.valid
    readonly property bool agentToggleEnabled: choice.canChangeIsAgent && parentAcceptsAgent
    readonly property bool nameTaken: agentToggle.checked && nameField.text.trim() !== ""
                                      && SystemViewManager.isAgentNameAlreadyUsed(nameField.text.trim())
    readonly property bool canAccept: hasClass && (!agentToggle.checked || (nameField.text.trim() !== "" && !nameTaken))
                                      && !(agentToggle.checked && !parentAcceptsAgent)

    function openWithArgs(x, y) {
        targetX = x
        targetY = y
        parentAcceptsAgent = Arbelo.parentAcceptsAgentAt(x, y)
        classField.classes = Arbelo.libraryClassPaths()
        classField.text = ""
        nameField.text = ""
        agentToggle.checked = false
        choice = Arbelo.classPathChoice("")
        colorIconPicker.reset()
        open()
        classField.forceActiveFocus()
    }

    function _updateChoice() {
        const previousDefault = choice.defaultInstanceName
        const previouslyExisting = choice.exists
        choice = Arbelo.classPathChoice(classField.text.trim())
        // A class chosen brings its colour and icon; leaving it brings back grey and the class icon.
        if (choice.exists || previouslyExisting) {
            colorIconPicker.currentColor = choice.color
            colorIconPicker.currentIcon = choice.icon
        }
        if (!choice.canChangeIsAgent)
            agentToggle.checked = choice.isAgentByDefault && parentAcceptsAgent
        else if (!parentAcceptsAgent)
            agentToggle.checked = false
        if (nameField.text === "" || nameField.text === previousDefault)
            nameField.text = agentToggle.checked ? SystemViewManager.generateValidAgentName(choice.defaultInstanceName)
                                                 : choice.defaultInstanceName
    }

    width: 532
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("Create instance")

    contentItem: ColumnLayout {
        spacing: 6
        // The class path, typed or picked from the library's classes that contain the typed text,
        // and the colour and icon of the instance.
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            TextField {
                id: classField
                objectName: "createInstanceClass"
                Layout.fillWidth: true
                placeholderText: qsTr("Select an existing class or create a new one")
                onTextChanged: root._updateChoice()
                property var classes: []
            }
            I.ButtonColoriconPicker {
                id: colorIconPicker
                objectName: "createInstanceColorIcon"
                initialColor: SystemDocumentColor.GREY
                initialIcon: SystemDocumentIcon.ICON_CLASS
            }
        }
        ListView {
            id: classList
            objectName: "createInstanceClassList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(count, 5) * 24
            visible: count > 0
            clip: true
            model: classField.classes.filter(function (path) {
                return path !== classField.text && path.toLowerCase().indexOf(classField.text.trim().toLowerCase()) >= 0
            })
            delegate: ItemDelegate {
                required property string modelData
                width: ListView.view.width
                height: 24
                text: modelData
                onClicked: {
                    classField.text = modelData
                    nameField.forceActiveFocus()
                }
            }
        }
        Label {
            objectName: "createInstanceClassError"
            visible: root.classPath !== "" && !root.choice.valid
            text: qsTr("Class path is incorrect, separate packages with ::")
            color: "#e10600"
        }
        Label { text: qsTr("Instance Name (required if agent)") }
        TextField {
            id: nameField
            objectName: "createInstanceName"
            Layout.fillWidth: true
            onAccepted: {
                if (text.trim() === "" && agentToggle.checked)
                    text = SystemViewManager.generateValidAgentName(root.choice.defaultInstanceName)
                if (root.canAccept)
                    root.accept()
            }
        }
        Label {
            objectName: "createInstanceNameError"
            visible: root.nameTaken
            text: qsTr("This name is already used by another agent")
            color: "#e10600"
        }
        Switch {
            id: agentToggle
            objectName: "createInstanceIsAgent"
            text: qsTr("Is an agent")
            enabled: root.agentToggleEnabled
            onToggled: {
                if (checked && nameField.text.trim() === "")
                    nameField.text = SystemViewManager.generateValidAgentName(root.choice.defaultInstanceName)
            }
        }
        Label {
            objectName: "createInstanceAgentRefused"
            visible: agentToggle.checked && !root.parentAcceptsAgent
            text: qsTr("Cannot create an agent within another agent")
            color: "#e10600"
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "createInstanceCancel"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "createInstanceOk"
            text: qsTr("OK")
            enabled: root.canAccept
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: Arbelo.createClassInstance(targetX, targetY, classPath, nameField.text,
                                           agentToggle.checked && agentToggleEnabled,
                                           colorIconPicker.currentColor, colorIconPicker.currentIcon)
    onClosed: colorIconPicker.popup.close()
}
