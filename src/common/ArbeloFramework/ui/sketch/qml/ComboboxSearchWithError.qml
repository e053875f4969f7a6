// Design symbol ComboboxSearchWithError: a combo box.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Layouts
import ZkSketchQuick 1.0
import ZkSketchQuick.Controls 1.0
import ZkSketchQuick.Controls.impl 1.0
import QtQuick.Templates as T

SketchComboBox {
    id: root

    property alias textfield: textfield
    property alias override_popupBackground: popupBackgroundInstance.contentItem
    property alias override_defaultBackground: backgroundItem.override_defaultBackground
    property alias override_hoveredBackground: backgroundItem.override_hoveredBackground
    property alias override_pressedBackground: backgroundItem.override_pressedBackground
    property alias override_disabledBackground: backgroundItem.override_disabledBackground
    property alias override_openedBackground: backgroundItem.override_openedBackground
    property alias focusFeedback: focusFeedbackItem.partData

    implicitWidth: 200
    implicitHeight: 24
    // A design preview; every user sets the model.
    model: ["Apple", "Banana", "Kiwi", "Lemon", "Orange", "Papaya", "Peach"]
    placeholderText: textfield.placeholder ? textfield.placeholder.text : qsTr("Select")
    itemHeight: 24
    itemElide: Text.ElideMiddle

    background: SketchComboBoxSymbolBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 200
        implicitHeight: 24
        override_defaultBackground: UIElementsBackgroundDefaultBackground {
            implicitWidth: 200
            implicitHeight: 24
        }
        override_openedBackground: UIElementsBackgroundOpenedBackgroundShadow {
            implicitWidth: 200
            implicitHeight: 24
        }
    }

    contentItem: TextfieldSearchSmallForCombo {
        id: textfield
        objectName: "textfield"
        enabled: root.editable
        autoScroll: root.editable
        readOnly: !root.editable
        validator: root.validator
        selectByMouse: root.selectTextByMouse
        canUseDisabledState: !root.enabled
        text: root.editable ? root.editText : root.displayText
    }

    comboboxPopup.background: SketchSymbolInstance {
        id: popupBackgroundInstance
        objectName: "popupBackground"
        contentItem: UIElementsBackgroundPopupBackground {}
    }

    override_popupScrollbar: Scrollbar {
        id: popupScrollbar
        objectName: "popupScrollbar"
        width: 10
        minimumSize: height > 0 ? Math.min(1, root.itemHeight / height) : 0
        policy: root.comboboxPopup.contentItem && root.comboboxPopup.contentItem.contentHeight
                > root.comboboxPopup.contentItem.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
    }

    delegate: ComboboxItemList {
        required property int index
        // A row of a list or array gives its element as modelData; a row of a model with several
        // roles has none (Qt 6.4), so the row is read through the model object only.
        required property var model
        readonly property var rowData: model.modelData !== undefined ? model.modelData : model.display
        width: ListView.view ? ListView.view.width : implicitWidth
        isFirst: index === 0
        isLast: index === root.count - 1
        highlighted: root.highlightedIndex === index
        elide: root.itemElide
        wrapMode: root.itemWrapMode
        maximumLineCount: root.itemMaximumLineCount
        selected: root.isCurrentIndex(index, root.valueRole
                                          ? (Array.isArray(root.model) ? rowData[root.valueRole]
                                                                         : model[root.valueRole])
                                          : rowData)
        text: root.prettyPrint(root.textRole
                               ? (Array.isArray(root.model) ? rowData[root.textRole] : model[root.textRole])
                               : rowData)
    }

    SketchControlMaterialPart {
        id: focusFeedbackItem
        objectName: "focusFeedbackItem"
        anchors.fill: parent
        z: 2
        visible: root.visualFocus
        partData: RectangleData {
            fillColor: "transparent"
            borderColor: "#F39200"
            borderWidth: 1
            borderPosition: SketchBorderPosition.Inside
            radius: 3
        }
    }
}
