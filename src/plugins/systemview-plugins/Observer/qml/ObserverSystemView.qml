import QtQuick
import QtQuick.Controls
import RuvideviArbelo.UI 1.0
import Arbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S
import ObserverPlugin 1.0
import Arbelo.SystemView
import ZkQuick 1.0

// The observer on the diagram: "Map to an output" until linked, then the time of the current
// value and its text (at most 100 refreshes a second). Its body and buttons take the theme's tool
// colours, and its value's box the theme's look, as the export draws them.
ToolInstanceViewItem {
    id: root
    cornerRadius: 6
    readonly property var controller: instance ? instance.controller : null
    readonly property var current: controller ? controller.currentValue : null
    allowsHorizontalResizing: true
    allowsVerticalResizing: true
    property var shownValue: current && current.displayedValue !== undefined ? current.displayedValue : ""
    implicitWidth: 250
    implicitHeight: 75

    // Where a link dragged over the observer ends (its input's connection point), and whether the
    // link over it is one the observer takes.
    destination: linkDrop.destination
    readonly property alias containsValidDrag: linkDrop.containsValidDrag
    // Whether a link drawn from the connection point `source` ends on the input.
    function canCreateLink(source) { return linkDrop.canCreateLink(source) }

    HoverHandler { id: hover }
    // A link from another instance's output, dropped anywhere on the observer, ends on its input.
    DropArea {
        id: linkDrop
        objectName: "linkDropArea"
        anchors.fill: parent
        keys: ["IO", "TRIGGER"]
        // Whether the tool takes the link over it.
        // The connection point the link over the tool ends on.
        readonly property Item destination: inputPointLoader.item
        readonly property bool containsValidDrag: containsDrag || (!!inputPointLoader.item && inputPointLoader.item.containsValidDrag === true)
        function canCreateLink(source) {
            return !!source && !!root.instance && !!inputPointLoader.item && !!inputPointLoader.item.io
                   && SystemViewManager.canCreateLink(source.instance, source.io, root.instance, inputPointLoader.item.io)
        }
        onEntered: (drag) => { drag.accepted = canCreateLink(drag.source ? drag.source.owner : null) }
    }
    Text {
        objectName: "mapToOutput"
        visible: root.controller ? !root.controller.hasValue && !(root.controller.input && root.controller.input.hasLinks) : true
        x: 16; width: root.width - 26; anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Map to an output")
        // (readable on the theme's tool body, as the time below is)
        color: S.ArbeloUISketchTheme.ombGreyGrey4
        font.family: "Asap"; font.pixelSize: 14; font.weight: Font.Medium; font.italic: true; elide: Text.ElideRight
    }
    Item {
        visible: root.controller ? root.controller.hasValue : false
        anchors.fill: parent
        // Copy and clear, while the pointer is over the item.
        Row {
            objectName: "valueActions"
            anchors.right: parent.right; anchors.rightMargin: 11; y: 2
            spacing: 2
            visible: hover.hovered
            SystemViewButtonIconDark {
                objectName: "copyButton"
                width: 20; height: 20
                themePalette: SystemViewTheme.palette
                font: OmbarbeloFont.font
                text: OmbarbeloFont.iconCopy
                onClicked: {
                    if (!root.controller)
                        return
                    root.controller.copyToClipboard()
                    copied.start()
                }
            }
            SystemViewButtonIconDark {
                objectName: "clearButton"
                width: 20; height: 20
                themePalette: SystemViewTheme.palette
                font: OmbarbeloFont.font
                text: OmbarbeloFont.iconClear
                onClicked: if (root.controller) root.controller.clearValue()
            }
        }
        TimestampLabel {
            objectName: "valueTime"
            // (on the theme's tool body: light on the dark one, dark on the light one, as exported)
            textColor: S.ArbeloUISketchTheme.ombGreyGrey4
            x: 12; y: 10
            timestamp: root.current ? root.current.time : ""
            hasOmbTimestamp: root.current ? root.current.hasOmbTimestamp : false
            ombTimestamp: root.current ? root.current.timestampOmbStr : ""
        }
        // The value's text, read only. The wheel scrolls it only while the observer is selected
        // (otherwise the view zooms); taking the focus selects the observer.
        S.TextareaJetDarkScroll {
            id: valueText
            objectName: "valueText"
            x: 12; y: 24; width: root.width - 23; height: root.height - 29
            readOnly: true
            wrapMode: TextEdit.WrapAnywhere
            // The kit's dark text area in either theme, as the export draws it.
            wheelEnabled: root.selected
            // Rendered formats show the value without the images it names outside itself.
            text: throttle.outputValue === undefined || throttle.outputValue === null || !root.controller ? ""
                : textArea.textFormat === TextEdit.PlainText ? String(throttle.outputValue)
                : root.controller.shownText(String(throttle.outputValue), textArea.textFormat)
            textArea.textFormat: !root.current ? TextEdit.PlainText
                               : root.current.selectedStringDecoderType === StringDecoderType.MARKDOWN ? TextEdit.MarkdownText
                               : root.current.selectedStringDecoderType === StringDecoderType.RICH_TEXT ? TextEdit.RichText
                               : TextEdit.PlainText
            textArea.placeholderText: !root.current ? "" : root.current.type === 3 ? qsTr("(empty string)")
                                    : root.current.type === 6 ? qsTr("(null data)") : ""
            textArea.keepPlaceholderOnActiveFocus: true
            textArea.onActiveFocusChanged: if (valueText.textArea.activeFocus && !root.selected) root.selectInstance()
            // A double click on the value opens the palette, as anywhere on the observer, and leaves
            // no word selected (a press dragged along the value still selects it).
            TapHandler {
                objectName: "valueDoubleTap"
                parent: valueText.textArea
                acceptedButtons: Qt.LeftButton
                onDoubleTapped: {
                    valueText.textArea.deselect()
                    root.openPalette()
                }
            }

            // The whole value (or its size note) while the pointer is over a shortened value.
            readonly property bool truncated: root.current ? root.current.displayedValueIsTruncated === true : false
            readonly property string prefix: root.current && root.current.hasTooltipPrefix ? root.current.tooltipPrefix : ""
            HoverHandler { id: valueHover }
            // (The tooltip renders what looks like HTML: a plain value is shown as its characters.)
            readonly property string tooltipValue: !root.controller ? ""
                : textArea.textFormat === TextEdit.PlainText ? root.controller.tooltipText(valueText.text) : valueText.text
            ZkSharedTooltip.text: valueText.truncated ? (valueText.prefix !== "" ? qsTr("%1 - %2").arg(valueText.prefix).arg(valueText.tooltipValue)
                                                                                 : valueText.tooltipValue)
                                                      : valueText.prefix
            ZkSharedTooltip.visible: valueHover.hovered && !(valueText.verticalScrollbar && valueText.verticalScrollbar.active)
                                     && (valueText.truncated || valueText.prefix !== "")
            ZkSharedTooltip.followMouse: true
            ZkSharedTooltip.maximumWidth: 500
            ZkSharedTooltip.maximumLineCount: 5
            ZkSharedTooltip.wrapMode: Text.WrapAnywhere
            ZkSharedTooltip.delay: 300
            ZkSharedTooltip.horizontalAlignment: Qt.AlignRight
            ZkSharedTooltip.horizontalAlignmentOffset: 6
            ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
            ZkSharedTooltip.verticalAlignmentOffset: 6
        }
        // "COPIED", over the value, once the copy button has put it on the clipboard.
        CopyFeedback {
            id: copied
            objectName: "copyFeedback"
            anchors.centerIn: valueText
        }
    }
    // The input's connection point, vertically centred on the left border (moved in by half the
    // border's width).
    Loader {
        id: inputPointLoader
        active: !!root.instance && !!root.controller && !!root.controller.input
        sourceComponent: Component {
            IOConnectionPoint {
                instance: root.instance
                io: root.controller.input
                zoom: root.zoom
                forceContainsValidDragFeedback: linkDrop.containsDrag
                x: position.x + root.borderWidth / 2 - width / 2
            }
        }
    }
    // At most 100 refreshes a second: the first and the last value of a burst are shown.
    ZkThrottle {
        id: throttle
        delay: 10
        updateBehavior: ZkUpdateBehavior.LEADING_AND_TRAILING
        inputValue: root.shownValue
    }
}
