import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as UI
import Arbelo.UI.Sketch 1.0 as S
import ZkQuick 1.0 as Zk

// The editor's preferences, on the UI kit's base dialog with the design's controls: each choice is
// stored at once; antialiasing and text renderer need a restart, which RESTART asks for.
UI.BaseDialog {
    id: root
    objectName: "preferencesPopup"
    width: 600
    height: 500
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("Preferences")
    signal restart()

    onAboutToShow: ArbeloPreferences.saveValues()

    component SectionLabel: Text {
        font.family: "Asap"
        font.pixelSize: 14
        font.bold: true
        color: UI.ArbeloTheme.ombcolorTextEdited
    }

    contentItem: RowLayout {
        spacing: 12
        ListView {
            id: pages
            objectName: "preferencesPages"
            Layout.preferredWidth: 160
            Layout.fillHeight: true
            keyNavigationEnabled: true
            focus: true
            model: [qsTr("General"), qsTr("Graphics")]
            delegate: S.ComboboxItemList {
                required property string modelData
                required property int index
                width: 160
                height: 32
                text: modelData
                selected: ListView.isCurrentItem
                highlighted: hovered
                onClicked: pages.currentIndex = index
            }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: pages.currentIndex

            ColumnLayout {
                spacing: 6
                SectionLabel { text: qsTr("Application start") }
                Repeater {
                    model: ArbeloPreferences.startBehaviors
                    delegate: S.ToggleButtonGroup {
                        required property int value
                        required property string name
                        objectName: "startBehavior_" + value
                        Layout.preferredWidth: 220
                        text: name
                        // The current choice: checked and disabled.
                        checked: ArbeloPreferences.startBehavior === value
                        enabled: !checked
                        onToggled: ArbeloPreferences.startBehavior = value
                    }
                }
                SectionLabel { text: qsTr("Appearance") }
                Repeater {
                    model: ArbeloPreferences.themes
                    delegate: S.ToggleButtonGroup {
                        required property int value
                        required property string name
                        objectName: "theme_" + value
                        Layout.preferredWidth: 220
                        text: name
                        checked: ArbeloPreferences.theme === value
                        enabled: !checked
                        onToggled: ArbeloPreferences.theme = value
                    }
                }
                SectionLabel {
                    objectName: "screenshotFactorLabel"
                    text: qsTr("Screenshot multiplication factor ⓘ")
                    Zk.ZkSharedTooltip.visible: factorHover.hovered
                    Zk.ZkSharedTooltip.delay: 250
                    Zk.ZkSharedTooltip.text: qsTr("Screenshot's width or height will not exceed 16384 pixels")
                    HoverHandler { id: factorHover }
                }
                S.TextfieldSmall {
                    objectName: "screenshotFactorField"
                    Layout.preferredWidth: 220
                    text: ArbeloPreferences.screenshotMultiplicationFactor
                    validator: IntValidator { bottom: 1 }
                    onEditingFinished: if (acceptableInput) ArbeloPreferences.screenshotMultiplicationFactor = parseInt(text)
                }
                Item { Layout.fillHeight: true }
            }

            GridLayout {
                columns: 2
                columnSpacing: 12
                Text { text: qsTr("Anti-aliasing"); font.family: "Asap"; font.pixelSize: 14; color: UI.ArbeloTheme.ombcolorTextEdited }
                S.ComboboxSmall {
                    objectName: "antialiasingCombo"
                    Layout.preferredWidth: 275
                    model: ArbeloPreferences.antialiasingValues
                    textRole: "name"
                    valueRole: "value"
                    Component.onCompleted: currentIndex = indexOfValue(ArbeloPreferences.antialiasing)
                    onActivated: ArbeloPreferences.antialiasing = currentValue
                }
                Text { text: qsTr("Text renderer"); font.family: "Asap"; font.pixelSize: 14; color: UI.ArbeloTheme.ombcolorTextEdited }
                S.ComboboxSmall {
                    objectName: "textRendererCombo"
                    Layout.preferredWidth: 275
                    model: ArbeloPreferences.textRendererValues
                    textRole: "name"
                    valueRole: "value"
                    Component.onCompleted: currentIndex = indexOfValue(ArbeloPreferences.textRenderer)
                    onActivated: ArbeloPreferences.textRenderer = currentValue
                }
                Item { Layout.fillHeight: true; Layout.columnSpan: 2 }
            }
        }
    }

    footer: Item {
        implicitHeight: 44
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: root.leftPadding
            anchors.rightMargin: root.rightPadding
            anchors.bottomMargin: root.bottomPadding
            spacing: 10
            Item { Layout.fillWidth: true }
            Text {
                objectName: "restartLine"
                visible: ArbeloPreferences.needToRestartToApplyChanges
                text: qsTr("Arbelo must restart to apply changes")
                font.family: "Asap"
                font.pixelSize: 14
                color: UI.ArbeloTheme.ombcolorTextEdited
            }
            S.ButtonTextOrange {
                objectName: "preferencesOk"
                visible: !ArbeloPreferences.needToRestartToApplyChanges
                text: qsTr("OK")
                onClicked: root.close()
            }
            S.ButtonText {
                objectName: "preferencesCancel"
                visible: ArbeloPreferences.needToRestartToApplyChanges
                text: qsTr("CANCEL")
                onClicked: root.close()
            }
            S.ButtonTextOrange {
                objectName: "preferencesRestart"
                visible: ArbeloPreferences.needToRestartToApplyChanges
                text: qsTr("RESTART")
                onClicked: { root.close(); root.restart() }
            }
        }
    }
}
