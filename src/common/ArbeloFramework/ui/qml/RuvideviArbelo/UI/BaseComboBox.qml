import QtQuick
import QtQuick.Templates as T
import ZkQuick 1.0
import RuvideviArbelo.UI 1.0

// The kit's combo box: "Select a value" while nothing is selected, "No data" in the popup of an
// empty model, at most `maximumNumberOfDisplayedItems` rows shown (-1: all), animated popup and
// indicator, and colour sets for the field, the list and its rows. prettyPrint(text) formats the
// shown texts.
ZkQuickComboBox {
    id: root

    property string placeholderText: qsTr("Select a value")
    property string emptyModelText: qsTr("No data")
    property int maximumNumberOfDisplayedItems: -1
    property real popupScale: 1
    property int popupAnimationDurationInMilliseconds: 200
    property int indicatorAnimationDurationInMilliseconds: 100
    property real itemHeight: 24
    property real radius: 3

    property color defaultBackgroundColor: ArbeloTheme.inspectorFieldNormal
    property color hoveredBackgroundColor: ArbeloTheme.grey3
    property color pressedBackgroundColor: ArbeloTheme.grey4
    property color disabledBackgroundColor: ArbeloTheme.inspectorBackground
    property color defaultTextColor: ArbeloTheme.ombcolorTextEdited
    property color disabledTextColor: ArbeloTheme.grey5
    property color placeholderTextColor: ArbeloTheme.placeholderTextColor
    property font placeholderTextFont: ArbeloTheme.placeholderTextFont
    property color indicatorColor: ArbeloTheme.ombcolorTextEdited
    property color listBackgroundColor: ArbeloTheme.white
    property color listBorderColor: ArbeloTheme.grey3
    property color defaultItemColor: "transparent"
    property color hoveredItemColor: ArbeloTheme.grey2
    property color pressedItemColor: ArbeloTheme.grey4
    property color selectedItemColor: ArbeloTheme.grey1
    property color itemTextColor: ArbeloTheme.ombcolorTextEdited
    property color emptyModelTextColor: ArbeloTheme.grey5

    readonly property string stateName: !enabled ? "disabled" : pressed || down ? "pressed" : hovered ? "hovered" : "default"

    function prettyPrint(text) {
        return text;
    }

    // A row's text from its model object: a list's or array's element is its modelData; a model
    // with several roles has no modelData (Qt 6.4), its rows are read by role.
    function _rowText(model) {
        const element = model.modelData !== undefined ? model.modelData : model.display;
        if (!textRole)
            return element;
        if (Array.isArray(root.model))
            return element[textRole];
        return model[textRole];
    }

    implicitWidth: 150
    implicitHeight: 24
    hoverEnabled: true
    leftPadding: 8
    rightPadding: 24
    font: ArbeloTheme.labelTextFont
    displayText: currentIndex < 0 ? placeholderText : prettyPrint(currentText)
    antialiasing: UISettings.antialiasing

    background: ZkRectangle {
        radius: root.radius
        color: root[root.stateName + "BackgroundColor"] !== undefined ? root[root.stateName + "BackgroundColor"]
                                                                        : root.defaultBackgroundColor
    }

    contentItem: Text {
        objectName: "displayText"
        text: root.displayText
        font: root.currentIndex < 0 ? root.placeholderTextFont : root.font
        color: !root.enabled ? root.disabledTextColor : root.currentIndex < 0 ? root.placeholderTextColor : root.defaultTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Text {
        objectName: "indicator"
        x: root.width - width - 6
        y: (root.height - height) / 2
        font: OmbarbeloFont.font
        text: OmbarbeloFont.iconArrowDown
        color: root.indicatorColor
        rotation: root.popup.visible ? 180 : 0
        Behavior on rotation {
            NumberAnimation { duration: root.indicatorAnimationDurationInMilliseconds }
        }
    }

    delegate: T.ItemDelegate {
        id: row
        required property int index
        required property var model

        width: ListView.view ? ListView.view.width : implicitWidth
        height: root.itemHeight
        leftPadding: 8
        rightPadding: 8
        hoverEnabled: true
        highlighted: root.highlightedIndex === index
        text: root.prettyPrint(root._rowText(model))
        font: root.font

        background: Rectangle {
            color: row.pressed ? root.pressedItemColor : row.highlighted || row.hovered ? root.hoveredItemColor
                 : root.currentIndex === row.index ? root.selectedItemColor : root.defaultItemColor
        }
        contentItem: Text {
            text: row.text
            font: row.font
            color: root.itemTextColor
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    popup: T.Popup {
        id: comboPopup
        objectName: "popup"
        readonly property int _rows: root.maximumNumberOfDisplayedItems < 0 ? root.count
                                                                            : Math.min(root.count, root.maximumNumberOfDisplayedItems)
        y: root.height
        width: root.width
        height: (root.count === 0 ? root.itemHeight : _rows * root.itemHeight) + topPadding + bottomPadding
        padding: 1
        scale: root.popupScale
        transformOrigin: T.Popup.Top

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.popupAnimationDurationInMilliseconds }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: root.popupAnimationDurationInMilliseconds }
        }

        contentItem: ListView {
            objectName: "list"
            clip: true
            implicitHeight: contentHeight
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds

            Text {
                objectName: "emptyModelText"
                width: parent.width
                height: root.itemHeight
                leftPadding: 8
                visible: root.count === 0
                text: root.emptyModelText
                font: root.placeholderTextFont
                color: root.emptyModelTextColor
                verticalAlignment: Text.AlignVCenter
            }
        }

        background: Rectangle {
            color: root.listBackgroundColor
            border.color: root.listBorderColor
            radius: root.radius
        }
    }
}
