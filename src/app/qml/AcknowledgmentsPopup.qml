import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as UI
import Arbelo.UI.Sketch 1.0 as S

// The third parties of the editor: Qt under the LGPL v3, and the other libraries and fonts with
// the text of their licences. On the UI kit's base dialog, as About: light grey in either theme,
// its texts, tabs and list in the edited-text colour (the window's palette would make them white
// in the dark theme).
UI.BaseDialog {
    id: root
    objectName: "acknowledgmentsPopup"
    width: 700
    height: 600
    title: qsTr("Acknowledgments")
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    palette.windowText: UI.ArbeloTheme.ombcolorTextEdited
    palette.text: UI.ArbeloTheme.ombcolorTextEdited
    palette.buttonText: UI.ArbeloTheme.ombcolorTextEdited

    // Where a copy of Qt's sources is asked for, and the new mail that asks for it.
    readonly property string qtSourceRequestAddress: "opensource@ruvidevi.org"
    readonly property string qtSourceRequestMail: "mailto:" + qtSourceRequestAddress + "?subject="
        + encodeURIComponent("Qt source code copy - " + Qt.application.name + " v" + Qt.application.version)

    component NoticeTab: T.TabButton {
        id: tab
        hoverEnabled: true
        padding: 6
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        contentItem: Text {
            text: tab.text
            font.family: "Asap"
            font.pixelSize: 14
            font.bold: true
            color: tab.palette.windowText
            opacity: tab.checked || tab.hovered ? 1 : 0.6
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Item {
            Rectangle {
                objectName: "tabUnderline"
                visible: tab.checked
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 2
                color: tab.palette.windowText
            }
        }
    }

    property var components: ApplicationUtils.thirdPartyComponents()
    property int selected: 0

    contentItem: ColumnLayout {
        spacing: 8
        Label {
            objectName: "acknowledgmentsIntro"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTr("Let us be grateful to the people and projects that are or were a part of %1, or those who had contributed to it in some way.").arg(Qt.application.name)
                  + "\n\n" + qsTr("The following sets forth attribution notices for third party software that may be contained in portions of this application or distributed as separate programs.")
        }
        TabBar {
            id: tabs
            Layout.fillWidth: true
            // As the palettes' tabs: the selected one bright and underlined, over a thin line.
            background: Item {
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 1
                    color: tabs.palette.mid
                }
            }
            NoticeTab { objectName: "qtTab"; text: qsTr("Qt®") }
            NoticeTab { objectName: "otherThirdPartiesTab"; text: qsTr("Other third parties") }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            ScrollView {
                clip: true
                Column {
                    width: root.availableWidth - 20
                    spacing: 12
                    Label {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("%1 %2 is based on Qt %3, used under the terms of the GNU Lesser General Public License v3.")
                                  .arg(Qt.application.name).arg(Qt.application.version).arg(ApplicationUtils.qtBuildVersion)
                              + "\n\n" + qsTr("Qt and the Qt logo are trademarks of The Qt Company Ltd.")
                    }
                    // The request for Qt's sources: a new mail in the user's mail program.
                    Label {
                        objectName: "qtSourceRequest"
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.StyledText
                        linkColor: "#f39200"
                        text: qsTr("Instructions for relinking and a copy of the Qt source code of this version are available on request: please send an e-mail to %1.")
                                  .arg("<a href=\"" + root.qtSourceRequestMail + "\">" + root.qtSourceRequestAddress + "</a>")
                        onLinkActivated: function (link) { Qt.openUrlExternally(link) }
                        HoverHandler { cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
                    }
                    Label {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("Terms of the LPGL v3") + "\n\n" + ApplicationUtils.licenseText("LGPL-3.0")
                    }
                }
            }

            RowLayout {
                spacing: 8
                ListView {
                    id: list
                    objectName: "thirdPartiesList"
                    Layout.preferredWidth: 200
                    Layout.fillHeight: true
                    clip: true
                    model: root.components
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: list.width
                        // The section's heading above its first entry.
                        Label {
                            visible: index === 0 || root.components[index - 1].section !== modelData.section
                            text: modelData.section === "Fonts" ? qsTr("Fonts") : qsTr("Libraries")
                            font.bold: true
                            topPadding: 2
                            bottomPadding: 1
                        }
                        // Compact rows: the whole list fits the popup.
                        ItemDelegate {
                            width: list.width
                            height: 20
                            topPadding: 1
                            bottomPadding: 1
                            text: modelData.name
                            highlighted: index === root.selected
                            onClicked: root.selected = index
                        }
                    }
                }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    Label {
                        objectName: "thirdPartyNotice"
                        width: root.availableWidth - list.width - 30
                        wrapMode: Text.Wrap
                        property var component: root.components[root.selected]
                        text: component
                              ? qsTr("%1 (%2), under the %3 licence.").arg(component.name).arg(component.source).arg(component.license)
                                + "\n\n" + qsTr("Terms of the license") + "\n\n" + ApplicationUtils.licenseText(component.name)
                              : ""
                    }
                }
            }
        }
    }

    footer: Item {
        implicitHeight: 44
        S.ButtonTextOrange {
            objectName: "acknowledgmentsOk"
            anchors.right: parent.right
            anchors.rightMargin: root.rightPadding
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("OK")
            onClicked: root.accept()
        }
    }
}
