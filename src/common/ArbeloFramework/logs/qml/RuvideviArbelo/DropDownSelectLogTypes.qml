// The level filter: a button that tells how many levels are shown and a list of check boxes.
import QtQuick
import QtQuick.Controls

Item {
    id: root

    property var possibleTypes: null
    property var selectedTypes: []
    property var typeToColor: function(type) { return "#ffffff" }
    readonly property int possibleCount: possibleTypes ? possibleTypes.count : 0

    signal selectAll()
    signal unselectAll()
    signal selectType(int type)
    signal unselectType(int type)

    Button {
        id: button
        objectName: "logTypesButton"
        anchors.fill: parent
        text: root.selectedTypes.length === root.possibleCount
              ? qsTr("- All types selected -")
              : root.selectedTypes.length > 1 ? qsTr("- %1 types selected -").arg(root.selectedTypes.length)
                                              : qsTr("- %1 type selected -").arg(root.selectedTypes.length)
        onClicked: popup.visible ? popup.close() : popup.open()
    }

    Popup {
        id: popup
        objectName: "logTypesPopup"
        y: root.height
        width: root.width
        padding: 4
        background: Rectangle { color: "#373940"; border.color: "#787d86" }
        contentItem: Column {
            CheckBox {
                objectName: "allTypesCheckBox"
                width: parent.width
                text: qsTr("All types")
                checked: root.selectedTypes.length === root.possibleCount
                onClicked: checked ? root.selectAll() : root.unselectAll()
                contentItem: Text { leftPadding: parent.indicator.width + 6; text: parent.text; color: "#ffffff"; verticalAlignment: Text.AlignVCenter }
            }
            Repeater {
                model: root.possibleTypes
                delegate: CheckBox {
                    objectName: "typeCheckBox_" + model.name
                    width: parent ? parent.width : 0
                    text: model.name
                    checked: root.selectedTypes.indexOf(model.value) >= 0
                    onClicked: checked ? root.selectType(model.value) : root.unselectType(model.value)
                    contentItem: Text { leftPadding: parent.indicator.width + 6; text: parent.text; color: root.typeToColor(model.value); verticalAlignment: Text.AlignVCenter }
                }
            }
        }
    }
}
