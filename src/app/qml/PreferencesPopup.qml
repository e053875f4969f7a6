import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RuvideviArbelo 1.0
import ZkQuick 1.0 as Zk

// The editor's preferences: each choice is stored at once; antialiasing and text renderer need a
// restart, which RESTART asks for.
Dialog {
    id: root
    objectName: "preferencesPopup"
    width: 600
    height: 500
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("Preferences")
    signal restart()

    // Return and Enter press the button that has the focus (Tab moves it), else the highlighted
    // one: OK, or RESTART while a choice needs a restart.
    function pressDefaultButton(event) {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        const focused = [okButton, cancelButton, restartButton].find(function (button) { return button.visible && button.activeFocus })
        if (focused)
            focused.clicked()
        else if (okButton.visible)
            okButton.clicked()
        else
            restartButton.clicked()
    }

    onAboutToShow: ArbeloPreferences.saveValues()

    // The header, the pages and the footer take the dialog's palette again whenever it changes
    // (a theme chosen here shows at once): the controls of an open popup do not follow by
    // themselves.
    header: Label {
        palette: root.palette
        text: root.title
        visible: root.title
        elide: Label.ElideRight
        font.bold: true
        padding: 12
        background: Rectangle {
            x: 1; y: 1
            width: parent.width - 2
            height: parent.height - 1
            color: root.palette.window
        }
    }

    contentItem: Control {
        palette: root.palette
        focus: true
        Keys.onPressed: function (event) { root.pressDefaultButton(event) }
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
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    width: 160
                    height: 32
                    text: modelData
                    highlighted: ListView.isCurrentItem
                    onClicked: pages.currentIndex = index
                }
            }
            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: pages.currentIndex

                ColumnLayout {
                    spacing: 6
                    // One exclusive group per choice: radio buttons that share a parent would otherwise
                    // form one group, and choosing a theme unchecked the start behaviour.
                    ButtonGroup { id: startGroup }
                    ButtonGroup { id: themeGroup }
                    Label { text: qsTr("Application start"); font.bold: true }
                    Repeater {
                        model: ArbeloPreferences.startBehaviors
                        delegate: RadioButton {
                            required property int value
                            required property string name
                            objectName: "startBehavior_" + value
                            ButtonGroup.group: startGroup
                            text: name
                            // The current choice is shown checked (a click on it changes nothing), not
                            // greyed out as a disabled control would be.
                            checked: ArbeloPreferences.startBehavior === value
                            onToggled: ArbeloPreferences.startBehavior = value
                        }
                    }
                    Label { text: qsTr("Appearance"); font.bold: true }
                    Repeater {
                        model: ArbeloPreferences.themes
                        delegate: RadioButton {
                            required property int value
                            required property string name
                            objectName: "theme_" + value
                            ButtonGroup.group: themeGroup
                            text: name
                            checked: ArbeloPreferences.theme === value
                            onToggled: ArbeloPreferences.theme = value
                        }
                    }
                    Label {
                        objectName: "screenshotFactorLabel"
                        text: qsTr("Screenshot multiplication factor ⓘ")
                        font.bold: true
                        Zk.ZkSharedTooltip.visible: factorHover.hovered
                        Zk.ZkSharedTooltip.delay: 250
                        Zk.ZkSharedTooltip.text: qsTr("Screenshot's width or height will not exceed 16384 pixels")
                        HoverHandler { id: factorHover }
                    }
                    TextField {
                        objectName: "screenshotFactorField"
                        text: ArbeloPreferences.screenshotMultiplicationFactor
                        validator: IntValidator { bottom: 1 }
                        onEditingFinished: if (acceptableInput) ArbeloPreferences.screenshotMultiplicationFactor = parseInt(text)
                    }
                    Item { Layout.fillHeight: true }
                }

                GridLayout {
                    columns: 2
                    columnSpacing: 12
                    Label { text: qsTr("Anti-aliasing") }
                    ComboBox {
                        objectName: "antialiasingCombo"
                        Layout.preferredWidth: 275
                        model: ArbeloPreferences.antialiasingValues
                        textRole: "name"
                        valueRole: "value"
                        Component.onCompleted: currentIndex = indexOfValue(ArbeloPreferences.antialiasing)
                        onActivated: ArbeloPreferences.antialiasing = currentValue
                    }
                    Label { text: qsTr("Text renderer") }
                    ComboBox {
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
    }

    // (Within the dialog's margins, as its content is.)
    footer: Control {
        palette: root.palette
        leftPadding: root.leftPadding
        rightPadding: root.rightPadding
        bottomPadding: root.bottomPadding
        topPadding: 0
        Keys.onPressed: function (event) { root.pressDefaultButton(event) }
        contentItem: RowLayout {
            spacing: 10
            Item { Layout.fillWidth: true }
            Label {
                objectName: "restartLine"
                visible: ArbeloPreferences.needToRestartToApplyChanges
                text: qsTr("Arbelo must restart to apply changes")
            }
            Button {
                id: okButton
                objectName: "preferencesOk"
                visible: !ArbeloPreferences.needToRestartToApplyChanges
                text: qsTr("OK")
                highlighted: true
                onClicked: root.close()
            }
            Button {
                id: cancelButton
                objectName: "preferencesCancel"
                visible: ArbeloPreferences.needToRestartToApplyChanges
                text: qsTr("CANCEL")
                onClicked: root.close()
            }
            Button {
                id: restartButton
                objectName: "preferencesRestart"
                visible: ArbeloPreferences.needToRestartToApplyChanges
                text: qsTr("RESTART")
                highlighted: true
                onClicked: { root.close(); root.restart() }
            }
        }
    }
}
