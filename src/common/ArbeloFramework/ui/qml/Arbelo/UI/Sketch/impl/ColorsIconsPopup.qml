import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0
import "DocumentColors.js" as DocumentColors

// A grid of the document's default colours over a grid of every instance icon; opens and closes
// in 250 ms.
T.Popup {
    id: root

    property int currentColor: SystemDocumentColor.GREY
    property int currentIcon: SystemDocumentIcon.ICON_CLASS
    readonly property var icons: {
        const values = [SystemDocumentIcon.ICON_CLASS];
        for (let i = 0; i <= 24; ++i)
            values.push(i === 7 ? SystemDocumentIcon.ICON_PACKAGE : SystemDocumentIcon["ICON_" + i]);
        for (let i = 0; i <= 18; ++i)
            values.push(SystemDocumentIcon["ICON_CAPELLA_" + i]);
        for (const name of ["ICON_OMB", "ICON_OMB_DATA", "ICON_OMB_NETWORK", "ICON_OMB_RECORDER", "ICON_OMB_KAFKA",
                            "ICON_OMB_MQTT", "ICON_OMB_PROXY", "ICON_OMB_TOPICS", "ICON_REQUIREMENT", "ICON_SCRIPT",
                            "ICON_FMI", "ICON_OMB_ZENOH"])
            if (SystemDocumentIcon[name] !== undefined)
                values.push(SystemDocumentIcon[name]);
        return values.filter(value => value !== undefined);
    }

    signal colorSelected(int value)
    signal iconSelected(int value)

    padding: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    implicitWidth: 8 * 28 + leftPadding + rightPadding
    implicitHeight: column.implicitHeight + topPadding + bottomPadding

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250 }
    }

    background: ShadowedRectangle {
        antialiasing: UISettings.antialiasing
        radius: 3
        color: ArbeloTheme.grey8
        shadowBlur: 6
    }

    contentItem: Column {
        id: column
        antialiasing: UISettings.antialiasing
        spacing: 8
        Grid {
            objectName: "colors"
            columns: 8
            spacing: 4
            Repeater {
                model: DocumentColors.defaultPalette
                ToggleColorPicker2 {
                    required property int modelData
                    objectName: "color" + modelData
                    width: 24
                    height: 24
                    colorValue: modelData
                    checked: root.currentColor === modelData
                    onClicked: {
                        root.currentColor = modelData;
                        root.colorSelected(modelData);
                    }
                }
            }
        }
        Grid {
            objectName: "icons"
            columns: 8
            spacing: 4
            Repeater {
                model: root.icons
                ToggleColoriconPicker {
                    required property int modelData
                    objectName: "icon" + modelData
                    width: 24
                    height: 24
                    iconValue: modelData
                    colorValue: root.currentColor
                    checked: root.currentIcon === modelData
                    onClicked: {
                        root.currentIcon = modelData;
                        root.iconSelected(modelData);
                    }
                }
            }
        }
    }
}
