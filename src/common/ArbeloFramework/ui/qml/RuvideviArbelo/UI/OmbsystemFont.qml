pragma Singleton
import QtQuick
import RuvideviArbelo 1.0

// The characters of the icon font "ombsystem-icons", one read-only property per glyph.
QtObject {
    id: root

    // (The font file is among those the framework adds at start: ApplicationFonts.)
    readonly property string family: "ombsystem-icons"
    readonly property int defaultPixelSize: 16
    readonly property font font: Qt.font({ family: root.family, pixelSize: root.defaultPixelSize })

    // Forces the creation of the singleton.
    function load() {}

    readonly property string iconAlarm: "\ue800"
    readonly property string iconBoard: "\ue801"
    readonly property string iconComputer: "\ue802"
    readonly property string iconConvert: "\ue803"
    readonly property string iconDatabase: "\ue804"
    readonly property string iconDown: "\ue805"
    readonly property string iconEngine: "\ue806"
    readonly property string iconFile: "\ue807"
    readonly property string iconFlag: "\ue808"
    readonly property string iconFolder: "\ue809"
    readonly property string iconHome: "\ue80a"
    readonly property string iconLeft: "\ue80b"
    readonly property string iconRight: "\ue80c"
    readonly property string iconNetwork: "\ue80d"
    readonly property string iconProxy: "\ue80e"
    readonly property string iconQuestion: "\ue80f"
    readonly property string iconRefresh: "\ue810"
    readonly property string iconRoundCheck: "\ue811"
    readonly property string iconRoundStar: "\ue812"
    readonly property string iconStar: "\ue813"
    readonly property string iconStorage: "\ue814"
    readonly property string iconUp: "\ue815"
    readonly property string iconUser: "\ue816"
    readonly property string iconUser2: "\ue817"
    readonly property string iconWarning: "\ue818"
    readonly property string iconActor: "\ue819"
    readonly property string iconCapability: "\ue81a"
    readonly property string iconCapabilityrealization: "\ue81b"
    readonly property string iconDiagram: "\ue81c"
    readonly property string iconEpbsstructure: "\ue81d"
    readonly property string iconFunctionalchain: "\ue81e"
    readonly property string iconInterface: "\ue81f"
    readonly property string iconLogicalcomponent: "\ue820"
    readonly property string iconLogicalfunction: "\ue821"
    readonly property string iconMission: "\ue822"
    readonly property string iconOperationalactivity: "\ue823"
    readonly property string iconOperationalcapability: "\ue824"
    readonly property string iconOperationalentity: "\ue825"
    readonly property string iconPhysicalfunction: "\ue826"
    readonly property string iconPhysicallink: "\ue827"
    readonly property string iconPhysicalstructure: "\ue828"
    readonly property string iconScenario: "\ue829"
    readonly property string iconSystemcomponent: "\ue82a"
    readonly property string iconSystemfunction: "\ue82b"
    readonly property string iconTopics: "\ue82c"
    readonly property string iconClass: "\ue82d"
    readonly property string iconCrosshair: "\ue82e"
    readonly property string iconOmbData: "\ue82f"
    readonly property string iconOmbNetwork: "\ue830"
    readonly property string iconRecord: "\ue831"
    readonly property string iconKafka: "\ue832"
    readonly property string iconMqtt: "\ue833"
    readonly property string iconOmb: "\ue834"
    readonly property string iconRequirement: "\ue835"
    readonly property string iconScript: "\ue836"
    readonly property string iconZenoh: "\ue83b"
    readonly property string iconFMI: "\ue853"

    // The general icons by number (7 is the package icon) and the modelling icons by number.
    readonly property string icon0: iconAlarm
    readonly property string icon1: iconFlag
    readonly property string icon2: iconUser
    readonly property string icon3: iconStar
    readonly property string icon4: iconNetwork
    readonly property string icon5: iconRoundStar
    readonly property string icon6: iconRefresh
    readonly property string iconPackage: iconFolder
    readonly property string icon8: iconStorage
    readonly property string icon9: iconFile
    readonly property string icon10: iconRoundCheck
    readonly property string icon11: iconComputer
    readonly property string icon12: iconHome
    readonly property string icon13: iconEngine
    readonly property string icon14: iconConvert
    readonly property string icon15: iconBoard
    readonly property string icon16: iconWarning
    readonly property string icon17: iconQuestion
    readonly property string icon18: iconUser2
    readonly property string icon19: iconLeft
    readonly property string icon20: iconRight
    readonly property string icon21: iconUp
    readonly property string icon22: iconDown
    readonly property string icon23: iconDatabase
    readonly property string icon24: iconCrosshair
    readonly property string iconCapella0: iconOperationalentity
    readonly property string iconCapella1: iconActor
    readonly property string iconCapella2: iconSystemcomponent
    readonly property string iconCapella3: iconLogicalcomponent
    readonly property string iconCapella4: iconPhysicalstructure
    readonly property string iconCapella5: iconEpbsstructure
    readonly property string iconCapella6: iconOperationalactivity
    readonly property string iconCapella7: iconSystemfunction
    readonly property string iconCapella8: iconLogicalfunction
    readonly property string iconCapella9: iconPhysicalfunction
    readonly property string iconCapella10: iconOperationalcapability
    readonly property string iconCapella11: iconMission
    readonly property string iconCapella12: iconCapability
    readonly property string iconCapella13: iconCapabilityrealization
    readonly property string iconCapella14: iconInterface
    readonly property string iconCapella15: iconDiagram
    readonly property string iconCapella16: iconFunctionalchain
    readonly property string iconCapella17: iconPhysicallink
    readonly property string iconCapella18: iconScenario

    // The character of an instance icon (SystemDocumentIcon); the class icon for any other value.
    function iconEnumValueToText(value) {
        if (value >= SystemDocumentIcon.ICON_0 && value <= SystemDocumentIcon.ICON_24)
            return value === SystemDocumentIcon.ICON_PACKAGE ? iconPackage : root["icon" + value]
        if (value >= SystemDocumentIcon.ICON_CAPELLA_0 && value <= SystemDocumentIcon.ICON_CAPELLA_18)
            return root["iconCapella" + (value - SystemDocumentIcon.ICON_CAPELLA_0)]
        switch (value) {
        case SystemDocumentIcon.ICON_OMB_DATA: return iconOmbData
        case SystemDocumentIcon.ICON_OMB_NETWORK: return iconOmbNetwork
        case SystemDocumentIcon.ICON_OMB_RECORDER: return iconRecord
        case SystemDocumentIcon.ICON_OMB_KAFKA: return iconKafka
        case SystemDocumentIcon.ICON_OMB_MQTT: return iconMqtt
        case SystemDocumentIcon.ICON_OMB_PROXY: return iconProxy
        case SystemDocumentIcon.ICON_OMB_TOPICS: return iconTopics
        case SystemDocumentIcon.ICON_OMB: return iconOmb
        case SystemDocumentIcon.ICON_REQUIREMENT: return iconRequirement
        case SystemDocumentIcon.ICON_SCRIPT: return iconScript
        case SystemDocumentIcon.ICON_FMI: return iconFMI
        case SystemDocumentIcon.ICON_OMB_ZENOH: return iconZenoh
        default: return iconClass
        }
    }
}
