pragma Singleton
import QtQuick

// The characters of the icon font "ruvidevi-icons", one read-only property per glyph.
QtObject {
    id: root

    // (The font file is among those the framework adds at start: ApplicationFonts.)
    readonly property string family: "ruvidevi-icons"
    readonly property int defaultPixelSize: 16
    readonly property font font: Qt.font({ family: root.family, pixelSize: root.defaultPixelSize })

    // Forces the creation of the singleton.
    function load() {}

    readonly property string iconNotValid: "\ue806"
    readonly property string iconValid: "\ue807"
    readonly property string iconClose: "\ue809"
    readonly property string iconCreate: "\ue80a"
    readonly property string iconFold: "\ue80d"
    readonly property string iconTrash: "\ue822"
    readonly property string iconReset: "\ue829"
    readonly property string iconPause: "\ue82e"
    readonly property string iconPeer: "\ue82f"
    readonly property string iconPlay: "\ue830"
    readonly property string iconSearch: "\ue831"
    readonly property string iconStop: "\ue834"
    readonly property string iconChanel: "\ue835"
    readonly property string iconEdit: "\ue838"

}
