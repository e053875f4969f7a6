import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView.Blocks 1.0
import Arbelo.Class.OmbClass 1.0
import Arbelo.UI.Sketch 1.0
import "Content"
import "../Overlays"
import "../Misc"

// Block of one service: its name, its description, its arguments and its replies (with their count
// and a button for a new one), with its actions shown while it is hovered or focused.
BaseBlock {
    id: root

    objectName: "serviceBlock_" + (service ? service.name : "")
    readonly property var service: block
    readonly property bool editable: packageOrClass !== null && !packageOrClass.immutable
    // The description shows once it is not empty, or once its action has revealed it.
    property bool descriptionRevealed: false
    readonly property bool showDescription: service !== null && (service.description.length > 0 || descriptionRevealed)

    noHeader: true
    // Collapsed (long pages), the block shows its name; a click opens it.
    headerData: Text {
        objectName: "collapsedName"
        visible: !root.isExpanded
        anchors.verticalCenter: parent.verticalCenter
        text: root.service ? root.service.name : ""
        font.pixelSize: 14
        font.bold: true
        color: ArbeloUISketchTheme.missingSwatch2A2A2A
    }
    Component.onCompleted: expand()
    // A new element: its name, selected, takes the keyboard.
    signal focusName()
    onFocusOnAdd: {
        expand();
        root.forceActiveFocus();
        Qt.callLater(root.focusName);
    }

    Connections {
        target: root.service
        ignoreUnknownSignals: true
        function onForceDescriptionTextAreaVisible() { root.descriptionRevealed = true; root.expand(); }
    }

    HoverHandler { id: hover }
    // Left of the block, in the page's margin: add a service before or after it.
    ServiceAddDragOverlay {
        parent: root
        z: 2
        visible: root.editable && root.controller !== null
        x: (root.controller ? root.controller.documentViewLeftMargin : 48) - width - 2
        height: root.height
        blockHovered: hover.hovered
        onAddItem: after => {
            const index = root.controller.getServiceIndex(root.packageOrClass, root.service) + (after ? 1 : 0);
            root.controller.newItemIncomingInList = true;
            root.controller.createService(root.packageOrClass, index);
        }
    }
    ServiceActionsOverlay {
        objectName: "serviceActions"
        z: 2
        visible: root.editable && root.isExpanded && (hover.hovered || root.activeFocus)
        x: parent ? parent.width - width : 0
        y: 4
        onAddArgument: root.controller.createServiceArgument(root.packageOrClass, root.service, root.service.arguments.count)
        onRevealDescription: OmbClassManager.forceServiceDescriptionVisible(root.service)
        onDuplicate: root.controller.duplicateService(root.packageOrClass, root.service)
        onRemove: root.controller.deleteService(root.packageOrClass, root.service)
    }

    bodyComponent: Component {
        Column {
            spacing: 4
            // Revealed by its action: ready for typing.
            Connections {
                target: root.service
                ignoreUnknownSignals: true
                function onForceDescriptionTextAreaVisible() { Qt.callLater(descriptionField.focusText); }
            }
            Row {
                spacing: 12
                height: 32
                TextField {
                    id: serviceNameField
                    objectName: "serviceNameField"
                    Connections {
                        target: root
                        function onFocusName() {
                            serviceNameField.forceActiveFocus();
                            serviceNameField.selectAll();
                        }
                    }
                    width: 220
                    enabled: root.editable
                    font.bold: true
                    readonly property bool taken: root.service !== null && text !== root.service.name && root.controller !== null
                                                  && root.controller.isServiceNameAlreadyUsed(root.packageOrClass, text)
                    // A used name shows in error with the free name that the service takes instead.
                    readonly property string proposal: taken ? root.controller.generateValidServiceName(root.packageOrClass, text,
                                                                                                       root.service.name) : ""
                    color: taken ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.missingSwatch2A2A2A
                    ToolTip.visible: taken && activeFocus
                    ToolTip.text: qsTr("Already used: the service will be named %1").arg(proposal)
                    text: root.service ? root.service.name : ""
                    onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => root.service ? root.service.name : "")
                    onEditingFinished: {
                        if (root.controller && root.service && text.length > 0 && text !== root.service.name)
                            root.controller.updateServiceName(root.packageOrClass, root.service, taken ? proposal : text);
                    }
                }
            }
            DescriptionArea {
                id: descriptionField
                objectName: "serviceDescriptionField"
                visible: root.showDescription
                width: parent ? Math.min(parent.width, 600) : 300
                editable: root.editable
                description: root.service ? root.service.description : ""
                onEdited: text => {
                    if (root.service && text !== root.service.description)
                        OmbClassManager.updateServiceDescription(root.packageOrClass, root.service, text);
                }
            }
            Column {
                objectName: "serviceArguments"
                x: 20
                spacing: 2
                ElementListRepeater {
                    list: root.service ? root.service.arguments : null
                    delegate: ServiceArgumentItem {
                        argument: model.QtObject
                        argumentIndex: index
                        owner: root.service
                        classObject: root.packageOrClass
                        controller: root.controller
                        editable: root.editable
                    }
                }
            }
            Row {
                spacing: 12
                height: 26
                RadioExpanderLibrary {
                    id: repliesExpander
                    objectName: "repliesExpander"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.service ? qsTr("Replies (%1)").arg(root.service.replies.count) : ""
                }
                ActionButton {
                    objectName: "addReply"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.editable
                    text: qsTr("+ Reply")
                    onClicked: {
                        repliesExpander.expanded = true;
                        root.controller.createReply(root.packageOrClass, root.service, root.service.replies.count);
                    }
                }
            }
            Column {
                objectName: "serviceReplies"
                x: 20
                visible: repliesExpander.expanded
                spacing: 4
                ElementListRepeater {
                    list: root.service ? root.service.replies : null
                    delegate: ReplyItem {
                        reply: model.QtObject
                        replyIndex: index
                        service: root.service
                        classObject: root.packageOrClass
                        controller: root.controller
                        editable: root.editable
                    }
                }
            }
        }
    }
}
