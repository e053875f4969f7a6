// Design symbol ComboboxLibrary: a combo box.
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
    property alias override_defaultIndicator: indicatorItem.override_defaultIndicator
    property alias override_disabledIndicator: indicatorItem.override_disabledIndicator
    property alias hoverFeedback: hoverFeedbackItem.partData
    property alias pressFeedback: pressFeedbackItem.partData
    property alias focusFeedback: focusFeedbackItem.partData

    implicitWidth: 200
    implicitHeight: 40
    // A design preview; every user sets the model.
    model: ["Apple", "Banana", "Kiwi", "Lemon", "Orange", "Papaya", "Peach"]
    placeholderText: textfield.placeholder ? textfield.placeholder.text : qsTr("Select")
    itemHeight: 40
    rightPadding: 30

    background: SketchComboBoxMaterialFeedbackBackground {
        id: backgroundItem
        objectName: "backgroundItem"
        control: root
        implicitWidth: 200
        implicitHeight: 40
        defaultBackground: RectangleData {
            fillColor: ArbeloUISketchTheme.ombGreyGrey8DarkBkgOver
            borderWidth: 0
        }
        SketchControlMaterialPart {
            id: hoverFeedbackItem
            objectName: "hoverFeedbackItem"
            anchors.fill: parent
            visible: root.hoveredState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
                borderWidth: 0
                opacity: 0.25
                radius: 0
            }
        }
        SketchControlMaterialPart {
            id: pressFeedbackItem
            objectName: "pressFeedbackItem"
            anchors.fill: parent
            visible: root.pressedState
            partData: RectangleData {
                fillColor: ArbeloUISketchTheme.missingSwatch1C1D26
                borderWidth: 0
                opacity: 0.5
                radius: 0
            }
        }
    }

    indicator: SketchComboBoxSymbolIndicator {
        id: indicatorItem
        objectName: "indicatorItem"
        control: root
        x: root.width - width - 12
        y: 12
        width: 16
        height: 16
        rotation: root.openedState ? -180 : 0
        Behavior on rotation {
            NumberAnimation { duration: root.indicatorAnimationDurationInMilliseconds }
        }
        override_defaultIndicator: UIElementsIconArrowDownWhite {
        }
    }

    contentItem: TextfieldLibrary {
        id: textfield
        objectName: "textfield"
        enabled: root.editable
        autoScroll: root.editable
        readOnly: !root.editable
        validator: root.validator
        selectByMouse: root.selectTextByMouse
        canUseDisabledState: !root.enabled
        text: root.editable ? root.editText : root.displayText
        // The indicator's area belongs to the box (a press there opens or closes the list), also
        // while the field is editable.
        containmentMask: QtObject {
            function contains(point: point): bool {
                return point.x >= 0 && point.y >= 0 && point.y < textfield.height
                        && point.x < Math.min(textfield.width, root.indicator.x - textfield.x);
            }
        }
    }

    comboboxPopup.background: SketchSymbolInstance {
        id: popupBackgroundInstance
        objectName: "popupBackground"
        contentItem: UIElementsBackgroundFocusedBackgroundDarkSquare {}
    }

    override_popupScrollbar: Scrollbar {
        id: popupScrollbar
        objectName: "popupScrollbar"
        width: 10
        minimumSize: height > 0 ? Math.min(1, root.itemHeight / height) : 0
        policy: root.comboboxPopup.contentItem && root.comboboxPopup.contentItem.contentHeight
                > root.comboboxPopup.contentItem.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
    }

    delegate: ComboboxItemLibraryList {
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
            borderColor: ArbeloUISketchTheme.ombColorOrangeOmb
            borderWidth: 1
            borderPosition: SketchBorderPosition.Inside
            radius: 3
        }
    }
}
