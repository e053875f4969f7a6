// A combo box with the standard popup: placed below the box, as wide as it, its height following
// its list (animated while open), limited to a number of rows and to the window.
import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Templates 2.15 as T
import ZkSketchQuick 1.0

BaseSketchComboBox {
    id: control

    property real popupScale: 1
    property int popupAnimationDurationInMilliseconds: 200
    property bool popupAnimateHeight: true
    property bool popupForceClip: false
    property int maximumNumberOfDisplayedItems: -1
    property int itemElide: Text.ElideRight
    property int itemWrapMode: Text.NoWrap
    property int itemMaximumLineCount: 1
    property alias comboboxPopup: comboboxPopup
    property T.ScrollBar override_popupScrollbar: null
    property bool updateHighlightedIndexOnModelChanged: true

    // The list gets the delegate model only while this popup is the combo box's popup: items shared
    // by two lists (a generated component replacing the popup) vanish when hovered or selected.
    function _updatePopupModel() {
        list.model = popup === comboboxPopup ? delegateModel : null;
    }
    onPopupChanged: _updatePopupModel()
    onDelegateModelChanged: _updatePopupModel()
    Component.onCompleted: _updatePopupModel()

    popup: SketchQuickComboBoxPopup {
        id: comboboxPopup

        // True while the enter or exit transition runs.
        readonly property bool _transitioning: visible && !opened

        y: control.height
        width: control.width
        padding: 0
        margins: 0
        transformOrigin: Item.TopLeft
        scale: control.popupScale
        implicitHeight: control.Window.window
                        ? Math.min(implicitContentHeight, control.Window.window.height - topMargin - bottomMargin)
                        : implicitContentHeight

        Behavior on height {
            enabled: control.popupAnimateHeight && comboboxPopup.opened
            NumberAnimation { duration: control.popupAnimationDurationInMilliseconds }
        }

        contentItem: ListView {
            id: list

            implicitHeight: control.maximumNumberOfDisplayedItems > 0
                            ? Math.max(1, Math.min(contentHeight, control.maximumNumberOfDisplayedItems * control.itemHeight))
                            : Math.max(1, contentHeight)
            interactive: height < contentHeight
            clip: interactive || control.popupForceClip || comboboxPopup._transitioning
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
            T.ScrollBar.vertical: control.override_popupScrollbar

            // The native box keeps its highlighted index across model changes; the list is trusted.
            onCurrentIndexChanged: {
                if (comboboxPopup.opened && currentIndex !== control.highlightedIndex
                        && control.updateHighlightedIndexOnModelChanged)
                    control.forceHighlightedIndex(currentIndex);
            }
        }
    }
}
