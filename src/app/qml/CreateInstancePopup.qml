import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import Arbelo.SystemView 1.0
import Arbelo.UI.Sketch.impl 1.0 as I
import ZkQuick 1.0 as Zk

// "Create instance": an instance of a library class, or of a new class whose path is typed
// (packages joined by "::"), at a point of the window (NaN: somewhere in view), with its colour
// and icon (an existing class's to begin with, grey and the class icon for a new class). OK emits
// createInstance (a library class) or createClassAndInstance (a new class of the default class
// type, classType empty); whoever opened the popup makes the instance.
Dialog {
    id: root
    objectName: "createInstancePopup"

    signal createInstance(real x, real y, Class classObject, int color, int icon, string name, bool isAgent)
    signal createClassAndInstance(real x, real y, string classType, string classFullyQualifiedName, int color, int icon,
                                  string name, bool isAgent)

    property real targetX: NaN
    property real targetY: NaN
    // The group at the point may hold an agent: it exists and neither it nor an ancestor is one.
    property bool parentAcceptsAgent: true
    // What the typed class path stands for (_choiceFor).
    property var choice: _choiceFor("")
    readonly property string classPath: classField.text.trim()
    readonly property bool hasClass: classPath !== "" && choice.valid
    readonly property bool agentToggleEnabled: choice.canChangeIsAgent && parentAcceptsAgent
    readonly property bool nameTaken: agentToggle.checked && nameField.text.trim() !== ""
                                      && SystemViewManager.isAgentNameAlreadyUsed(nameField.text.trim())
    readonly property bool canAccept: hasClass && (!agentToggle.checked || (nameField.text.trim() !== "" && !nameTaken))
                                      && !(agentToggle.checked && !parentAcceptsAgent)

    // The open document's library classes.
    function _classes() {
        const document = SystemDocumentHandler.document
        const model = document && document.library ? document.library.classes : null
        const list = []
        for (let i = 0; model && i < model.count; ++i) {
            const classObject = model.get(i)
            if (classObject)
                list.push(classObject)
        }
        return list
    }
    // Their fully qualified names, sorted regardless of case.
    function _classPaths() {
        return _classes().map(function (classObject) { return classObject.fullyQualifiedName }).sort(function (a, b) {
            const left = a.toLowerCase()
            const right = b.toLowerCase()
            return left < right ? -1 : (left > right ? 1 : 0)
        })
    }
    // What a typed path stands for: an existing class (its colour, icon, default instance name or
    // else its name, and its agent rules), else a new class whose path is parts without ":" joined
    // by "::" (grey, the class icon, the path's last part as instance name).
    function _choiceFor(path) {
        const classObject = path === "" ? undefined : _classes().find(function (c) { return c.fullyQualifiedName === path })
        if (classObject)
            return { exists: true, classObject: classObject, valid: true, color: classObject.color, icon: classObject.icon,
                     defaultInstanceName: classObject.defaultInstanceName !== "" ? classObject.defaultInstanceName : classObject.name,
                     canChangeIsAgent: classObject.instanceCanChangeIsAgent, isAgentByDefault: classObject.instanceIsAgentByDefault }
        const valid = /^[^:]+(::[^:]+)*$/.test(path)
        return { exists: false, classObject: null, valid: valid, color: SystemDocumentColor.GREY, icon: SystemDocumentIcon.ICON_CLASS,
                 defaultInstanceName: valid ? path.split("::").pop() : "", canChangeIsAgent: true, isAgentByDefault: false }
    }

    function openWithArgs(x, y, parentGroup) {
        reset()
        targetX = x
        targetY = y
        parentAcceptsAgent = parentGroup !== null && parentGroup !== undefined && !parentGroup.isAgentOrHasAnAgentAncestor()
        classField.classes = _classPaths()
        open()
        classField.forceActiveFocus()
    }
    // No class, the default colour and icon, no name, not an agent.
    function reset() {
        classField.text = ""
        nameField.text = ""
        agentToggle.checked = false
        choice = _choiceFor("")
        colorIconPicker.reset()
    }

    // Escape closes the colour and icon grid or the list of classes when one is open over the
    // popup (the popup itself only once they are closed). Return and Enter (in any field) only
    // name an instance without a name: a valid agent name made from the default instance name
    // (for a new class, the typed path's last part); OK takes the popup.
    function handleKey(event) {
        if (event.key === Qt.Key_Escape && (colorIconPicker.popup.visible || classListPopup.visible)) {
            event.accepted = true
            colorIconPicker.popup.close()
            classListPopup.close()
            return
        }
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        if (nameField.text.trim() === "")
            nameField.text = root._validAgentName(root.choice.defaultInstanceName)
    }

    // A name no agent of the view bears, made from the default name; nothing while there is none
    // (a class path still empty or ending in "::").
    function _validAgentName(defaultName) {
        return defaultName.trim() === "" ? "" : SystemViewManager.generateValidAgentName(defaultName)
    }

    function _updateChoice() {
        const previousDefault = choice.defaultInstanceName
        const previouslyExisting = choice.exists
        choice = _choiceFor(classField.text.trim())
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
            nameField.text = agentToggle.checked ? _validAgentName(choice.defaultInstanceName)
                                                 : choice.defaultInstanceName
    }

    // One size and place whatever is typed: the list of matching classes opens over the fields
    // below it, and the error lines keep their room while hidden.
    width: 532
    height: 297
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("Create instance")
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }

    // A line of the layout with its room kept while its text is hidden.
    component ErrorLine: Item {
        property alias objectNameOfText: errorText.objectName
        property alias text: errorText.text
        property alias shown: errorText.visible
        Layout.fillWidth: true
        Layout.preferredHeight: errorText.implicitHeight
        Label {
            id: errorText
            width: parent.width
            elide: Text.ElideRight
            color: "#e10600"
        }
    }

    contentItem: Item {
        Keys.onPressed: function (event) { root.handleKey(event) }
        ColumnLayout {
            id: fields
            anchors.fill: parent
            spacing: 4
            // The class path, typed or picked from the library's classes that contain the typed
            // text, and the colour and icon of the instance.
            RowLayout {
                id: classRow
                Layout.fillWidth: true
                spacing: 6
                TextField {
                    id: classField
                    objectName: "createInstanceClass"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Select an existing class or create a new one")
                    onTextChanged: root._updateChoice()
                    onTextEdited: root._showClassList()
                    onPressed: root._showClassList()
                    onActiveFocusChanged: if (!activeFocus) classListPopup.close()
                    property var classes: []
                }
                // Its grid opens beside the popup, at the button's height, clear of the fields
                // and the buttons (it stays open for a colour and an icon): on the right, or on
                // the left when the window leaves no room there.
                I.ButtonColoriconPicker {
                    id: colorIconPicker
                    objectName: "createInstanceColorIcon"
                    initialColor: SystemDocumentColor.GREY
                    initialIcon: SystemDocumentIcon.ICON_CLASS
                    readonly property real roomOnTheRight: root.parent ? root.parent.width - root.x - root.width : 0
                    popup.x: roomOnTheRight >= popup.width + 12 ? width + root.rightPadding + 12
                                                                 : width + root.rightPadding - root.width - popup.width - 12
                    popup.y: 0
                    Zk.ZkSharedTooltip.visible: hovered && !popup.visible
                    Zk.ZkSharedTooltip.delay: 500
                    Zk.ZkSharedTooltip.text: qsTr("Colour and icon")
                    Zk.ZkSharedTooltip.horizontalAlignment: Qt.AlignHCenter
                    Zk.ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
                    Zk.ZkSharedTooltip.verticalAlignmentOffset: 4
                }
            }
            ErrorLine {
                objectNameOfText: "createInstanceClassError"
                shown: root.classPath !== "" && !root.choice.valid
                text: qsTr("Class path is incorrect, separate packages with ::")
            }
            Label { text: qsTr("Instance Name (required if agent)") }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                TextField {
                    id: nameField
                    objectName: "createInstanceName"
                    Layout.fillWidth: true
                }
                Switch {
                    id: agentToggle
                    objectName: "createInstanceIsAgent"
                    text: qsTr("Is an agent")
                    enabled: root.agentToggleEnabled
                    onToggled: {
                        if (checked && nameField.text.trim() === "")
                            nameField.text = root._validAgentName(root.choice.defaultInstanceName)
                    }
                }
            }
            // (One line for the name's error and the agent's: the second is about the toggle.)
            ErrorLine {
                objectNameOfText: "createInstanceNameError"
                shown: root.nameTaken
                text: qsTr("This name is already used by another agent")
                ErrorLine {
                    anchors.fill: parent
                    objectNameOfText: "createInstanceAgentRefused"
                    shown: agentToggle.checked && !root.parentAcceptsAgent && !root.nameTaken
                    text: qsTr("Cannot create an agent within another agent")
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    // The library's classes that contain the typed text, under the class field while it is being
    // typed in, over the fields below; a press elsewhere closes it and goes on to what it meets.
    Popup {
        id: classListPopup
        objectName: "createInstanceClassListPopup"
        parent: classField
        y: classField.height
        width: classField.width
        padding: 1
        modal: false
        focus: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle { color: root.palette.base; border.color: root.palette.mid }
        contentItem: ListView {
            id: classList
            objectName: "createInstanceClassList"
            implicitHeight: Math.min(count, 5) * 24
            clip: true
            model: classField.classes.filter(function (path) {
                return path !== classField.text && path.toLowerCase().indexOf(classField.text.trim().toLowerCase()) >= 0
            })
            onCountChanged: if (count === 0) classListPopup.close()
            delegate: ItemDelegate {
                required property string modelData
                width: ListView.view.width
                height: 24
                topPadding: 0
                bottomPadding: 0
                // (The class field keeps the focus until the choice is made.)
                focusPolicy: Qt.NoFocus
                text: modelData
                onClicked: root._chooseClass(modelData)
            }
        }
    }
    function _chooseClass(path) {
        classListPopup.close()
        classField.text = path
        nameField.forceActiveFocus()
    }
    function _showClassList() {
        if (classList.count > 0 && classField.activeFocus)
            classListPopup.open()
    }

    footer: DialogButtonBox {
        Keys.onPressed: function (event) { root.handleKey(event) }
        Button {
            id: cancelButton
            objectName: "createInstanceCancel"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "createInstanceOk"
            text: qsTr("OK")
            enabled: root.canAccept
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: {
        const name = nameField.text.trim()
        const isAgent = agentToggle.checked && agentToggleEnabled
        if (choice.exists)
            createInstance(targetX, targetY, choice.classObject, colorIconPicker.currentColor, colorIconPicker.currentIcon,
                           name, isAgent)
        else
            createClassAndInstance(targetX, targetY, "", classPath, colorIconPicker.currentColor,
                                   colorIconPicker.currentIcon, name, isAgent)
    }
    onClosed: {
        colorIconPicker.popup.close()
        classListPopup.close()
        reset()
    }
}
