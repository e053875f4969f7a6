/*
 * Supplies the lists and texts behind the enum classes: which colours and icons can be offered and
 * in what order, which font glyph paints an icon number, and the translated label of a setting's
 * value. The functions keep no changing state. They take plain ints, since values may come from
 * documents or settings, and a number without an entry gets a fallback text instead of an error.
 */
#include "global/arbeloenums.h"

#include <QCoreApplication>
#include <QHash>

// The colours stand in ascending order from 0, so an index equals the value found there: index 4
// holds PINK, which is 4. NONE and DARK_GREY are left out.
QList<int> SystemDocumentColor::defaultColorPalette()
{
    return {GREY, YELLOW, CYAN, ORANGE, PINK, GREEN, BLUE, RED};
}

// Here the order is for presentation and an index is not a value: DARK_GREY (8) is at index 2 and
// YELLOW (1) at index 3.
QList<int> SystemDocumentColor::allColors()
{
    return {NONE, GREY, DARK_GREY, YELLOW, CYAN, ORANGE, PINK, GREEN, BLUE, RED};
}

QList<int> SystemDocumentIcon::allIcons()
{
    QList<int> icons = {ICON_CLASS, ICON_PACKAGE};
    for (int value = ICON_0; value <= ICON_24; ++value) {
        // ICON_PACKAGE (7) lies within this range but already stands second in the list; without
        // the test it would appear twice. The loop adds 24 icons, the next one 19, which with the
        // first two makes 45.
        if (value != ICON_PACKAGE)
            icons.append(value);
    }
    for (int value = ICON_CAPELLA_0; value <= ICON_CAPELLA_18; ++value)
        icons.append(value);
    // The values from 10000 up are not in the list, though glyphName() knows them.
    return icons;
}

QString SystemDocumentIcon::glyphName(int value)
{
    // Built once, at the first call. The plain numbers are the values of ICON_0 to ICON_24 and
    // ICON_CAPELLA_0 to ICON_CAPELLA_18, so a new enumerator needs an entry here too; 7, the
    // package icon, is painted as a folder.
    static const QHash<int, QString> glyphs = {
        {ICON_CLASS, QStringLiteral("iconClass")},
        {0, QStringLiteral("iconAlarm")},
        {1, QStringLiteral("iconFlag")},
        {2, QStringLiteral("iconUser")},
        {3, QStringLiteral("iconStar")},
        {4, QStringLiteral("iconNetwork")},
        {5, QStringLiteral("iconRound-Star")},
        {6, QStringLiteral("iconRefresh")},
        {7, QStringLiteral("iconFolder")},
        {8, QStringLiteral("iconStorage")},
        {9, QStringLiteral("iconFile")},
        {10, QStringLiteral("iconRound-Check")},
        {11, QStringLiteral("iconComputer")},
        {12, QStringLiteral("iconHome")},
        {13, QStringLiteral("iconEngine")},
        {14, QStringLiteral("iconConvert")},
        {15, QStringLiteral("iconBoard")},
        {16, QStringLiteral("iconWarning")},
        {17, QStringLiteral("iconQuestion")},
        {18, QStringLiteral("iconUser2")},
        {19, QStringLiteral("iconLeft")},
        {20, QStringLiteral("iconLRight")},
        {21, QStringLiteral("iconUp")},
        {22, QStringLiteral("iconDown")},
        {23, QStringLiteral("iconDatabase")},
        {24, QStringLiteral("iconCrosshair")},
        {1000, QStringLiteral("iconOperationalEntity")},
        {1001, QStringLiteral("iconActor")},
        {1002, QStringLiteral("iconSystemComponent")},
        {1003, QStringLiteral("iconLogicalComponent")},
        {1004, QStringLiteral("iconPhysicalStructure")},
        {1005, QStringLiteral("iconEpbsStructure")},
        {1006, QStringLiteral("iconOperationalActivity")},
        {1007, QStringLiteral("iconSystemFunction")},
        {1008, QStringLiteral("iconLogicalFunction")},
        {1009, QStringLiteral("iconPhysicalFunction")},
        {1010, QStringLiteral("iconOperationalCapability")},
        {1011, QStringLiteral("iconMission")},
        {1012, QStringLiteral("iconCapability")},
        {1013, QStringLiteral("iconCapabilityRealization")},
        {1014, QStringLiteral("iconInterface")},
        {1015, QStringLiteral("iconDiagram")},
        {1016, QStringLiteral("iconFunctionalChain")},
        {1017, QStringLiteral("iconPhysicalLink")},
        {1018, QStringLiteral("iconScenario")},
        {ICON_OMB_DATA, QStringLiteral("iconOmbData")},
        {ICON_OMB_NETWORK, QStringLiteral("iconOmbNetwork")},
        {ICON_OMB_RECORDER, QStringLiteral("iconRecord")},
        {ICON_OMB_KAFKA, QStringLiteral("iconKafka")},
        {ICON_OMB_MQTT, QStringLiteral("iconMqtt")},
        {ICON_OMB_PROXY, QStringLiteral("iconProxy")},
        {ICON_OMB_TOPICS, QStringLiteral("iconTopics")},
        {ICON_OMB, QStringLiteral("iconOmb")},
        {ICON_REQUIREMENT, QStringLiteral("iconRequirement")},
        {ICON_SCRIPT, QStringLiteral("iconScript")},
        {ICON_FMI, QStringLiteral("iconFMI")},
        {ICON_OMB_ZENOH, QStringLiteral("iconZenoh")},
    };
    // An unlisted number, such as 25 or 999, is painted as a class.
    return glyphs.value(value, QStringLiteral("iconClass"));
}

QString ApplicationStartBehavior::enumToString(int value)
{
    switch (value) {
    case CONTINUE_LAST_SESSION:
        // The label is looked up at each call, so it follows the translators installed at that
        // moment. Context and source text together form the lookup key: changing either one loses
        // the existing translation.
        return QCoreApplication::translate("ApplicationStartBehavior", "Continue last session");
    case START_EMPTY:
        return QCoreApplication::translate("ApplicationStartBehavior", "Empty system");
    default:
        return QCoreApplication::translate("ApplicationStartBehavior", "Unknown");
    }
}

QString ApplicationTheme::enumToString(int value)
{
    switch (value) {
    case DARK:
        return QCoreApplication::translate("ApplicationTheme", "Dark");
    case LIGHT:
        return QCoreApplication::translate("ApplicationTheme", "Light");
    default:
        return QCoreApplication::translate("ApplicationTheme", "Unknown");
    }
}

QString AntialiasingSetting::enumToString(int value)
{
    // The values are sample counts, not consecutive numbers: 1 gives "None", 4 gives "4x", and 3
    // falls to "Unknown".
    switch (value) {
    case NONE:
        return QCoreApplication::translate("AntialiasingSetting", "None");
    case MSAA_2X:
        return QCoreApplication::translate("AntialiasingSetting", "2x");
    case MSAA_4X:
        return QCoreApplication::translate("AntialiasingSetting", "4x");
    case MSAA_8X:
        return QCoreApplication::translate("AntialiasingSetting", "8X");
    default:
        return QCoreApplication::translate("AntialiasingSetting", "Unknown");
    }
}

QString TextRendererSetting::enumToString(int value)
{
    switch (value) {
    case QT:
        return QCoreApplication::translate("TextRendererSetting", "Qt (default)");
    case NATIVE:
        return QCoreApplication::translate("TextRendererSetting", "Native (OS-specific)");
    case CURVE:
        return QCoreApplication::translate("TextRendererSetting", "Curve (hardware-accelerated)");
    // Reached by a number that is none of the three renderers, for instance 3.
    default:
        return QCoreApplication::translate("TextRendererSetting", "unknown");
    }
}
