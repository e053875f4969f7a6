import QtQuick
import QtQuick.Controls
import Arbelo.Library.Classes 1.0
import Arbelo.Library.Classes.ClassView.Blocks 1.0
import Arbelo.Class.OmbClass 1.0
import Arbelo.UI.Sketch 1.0

// Block of one service: its name, its description and the count of its arguments and replies.
BaseBlock {
    id: root

    objectName: "serviceBlock_" + (service ? service.name : "")
    readonly property var service: block
    readonly property bool editable: packageOrClass !== null && !packageOrClass.immutable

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
    onFocusOnAdd: {
        expand();
        root.forceActiveFocus();
    }

    bodyComponent: Component {
        Column {
            spacing: 4
            Row {
                spacing: 12
                height: 32
                TextField {
                    objectName: "serviceNameField"
                    width: 220
                    enabled: root.editable
                    font.bold: true
                    readonly property bool taken: root.service !== null && text !== root.service.name && root.controller !== null
                                                  && root.controller.isServiceNameAlreadyUsed(root.packageOrClass, text)
                    color: taken ? ArbeloUISketchTheme.ombColorErrorOmb : ArbeloUISketchTheme.missingSwatch2A2A2A
                    text: root.service ? root.service.name : ""
                    onActiveFocusChanged: if (!activeFocus) text = Qt.binding(() => root.service ? root.service.name : "")
                    onEditingFinished: {
                        if (root.controller && root.service && text.length > 0 && !taken && text !== root.service.name)
                            root.controller.updateServiceName(root.packageOrClass, root.service, text);
                    }
                }
                Text {
                    objectName: "serviceSummary"
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 14
                    color: ArbeloUISketchTheme.grey10
                    text: root.service ? qsTr("%1 argument(s), %2 reply(ies)").arg(root.service.arguments.count).arg(root.service.replies.count) : ""
                }
            }
            TextField {
                objectName: "serviceDescriptionField"
                width: parent ? Math.min(parent.width, 600) : 300
                enabled: root.editable
                placeholderText: qsTr("Description")
                text: root.service ? root.service.description : ""
                onEditingFinished: {
                    if (root.service && text !== root.service.description)
                        OmbClassManager.updateServiceDescription(root.packageOrClass, root.service, text);
                }
            }
        }
    }
}
