#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "enums/ZkAbstractQmlEnumClass.h"

// Colour of a package, class or instance, stored in documents as its number ("color"); the
// system view's theme resolves each value to a colour.
class SystemDocumentColor : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        NONE = -1,
        GREY = 0,
        YELLOW = 1,
        CYAN = 2,
        ORANGE = 3,
        PINK = 4,
        GREEN = 5,
        BLUE = 6,
        RED = 7,
        DARK_GREY = 8,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(SystemDocumentColor)

public Q_SLOTS:
    static QList<SystemDocumentColor::Value> allValues() { return zkQmlEnumAllValues<SystemDocumentColor>(); }
    // GREY to RED.
    static QList<int> defaultColorPalette();
    // NONE, GREY, DARK_GREY, then YELLOW to RED.
    static QList<int> allColors();
};

// Which part of an instance is being coloured.
class SystemDocumentColorUsage : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        DEFAULT = 0,
        INSTANCE_DEFAULT_FILL = 1,
        INSTANCE_SELECTION_FILL = 2,
        INSTANCE_DEFAULT_HEADER = 3,
        INSTANCE_AGENT_ON_HEADER = 4,
        INSTANCE_BORDER = 5,
        INSTANCE_AGENT_ON_SHADOW = 6,
        INSTANCE_UNZOOMED_AGENT_ON_FEEDBACK = 7,
        INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK = 8,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(SystemDocumentColorUsage)

public Q_SLOTS:
    static QList<SystemDocumentColorUsage::Value> allValues() { return zkQmlEnumAllValues<SystemDocumentColorUsage>(); }
};

// Icon of a package, class or instance, stored in documents as its number ("icon").
class SystemDocumentIcon : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        ICON_CLASS = -1,
        // General icons (7 is the package icon).
        ICON_0 = 0,
        ICON_1 = 1,
        ICON_2 = 2,
        ICON_3 = 3,
        ICON_4 = 4,
        ICON_5 = 5,
        ICON_6 = 6,
        ICON_PACKAGE = 7,
        ICON_8 = 8,
        ICON_9 = 9,
        ICON_10 = 10,
        ICON_11 = 11,
        ICON_12 = 12,
        ICON_13 = 13,
        ICON_14 = 14,
        ICON_15 = 15,
        ICON_16 = 16,
        ICON_17 = 17,
        ICON_18 = 18,
        ICON_19 = 19,
        ICON_20 = 20,
        ICON_21 = 21,
        ICON_22 = 22,
        ICON_23 = 23,
        ICON_24 = 24,
        // Model-element icons.
        ICON_CAPELLA_0 = 1000,
        ICON_CAPELLA_1 = 1001,
        ICON_CAPELLA_2 = 1002,
        ICON_CAPELLA_3 = 1003,
        ICON_CAPELLA_4 = 1004,
        ICON_CAPELLA_5 = 1005,
        ICON_CAPELLA_6 = 1006,
        ICON_CAPELLA_7 = 1007,
        ICON_CAPELLA_8 = 1008,
        ICON_CAPELLA_9 = 1009,
        ICON_CAPELLA_10 = 1010,
        ICON_CAPELLA_11 = 1011,
        ICON_CAPELLA_12 = 1012,
        ICON_CAPELLA_13 = 1013,
        ICON_CAPELLA_14 = 1014,
        ICON_CAPELLA_15 = 1015,
        ICON_CAPELLA_16 = 1016,
        ICON_CAPELLA_17 = 1017,
        ICON_CAPELLA_18 = 1018,
        // Icons of the suite's own agents, tools and documents.
        ICON_OMB_DATA = 10000,
        ICON_OMB_NETWORK = 10001,
        ICON_OMB_RECORDER = 10002,
        ICON_OMB_KAFKA = 10003,
        ICON_OMB_MQTT = 10004,
        ICON_OMB_PROXY = 10005,
        ICON_OMB_TOPICS = 10006,
        ICON_OMB = 10007,
        ICON_REQUIREMENT = 10008,
        ICON_SCRIPT = 10009,
        ICON_FMI = 10010,
        ICON_OMB_ZENOH = 10011,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(SystemDocumentIcon)

public:
    // Name of the glyph of the icon font "ombsystem-icons" painted for the value ("iconClass"
    // for a value that has none).
    static QString glyphName(int value);

public Q_SLOTS:
    static QList<SystemDocumentIcon::Value> allValues() { return zkQmlEnumAllValues<SystemDocumentIcon>(); }
    // The 45 icons a user may choose: ICON_CLASS, ICON_PACKAGE, the other general icons, then
    // the model-element icons.
    static QList<int> allIcons();
};

// Which group of a system view may receive imported or dropped content.
class SystemViewParentGroupFilter : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        DEFAULT = 0,
        FORCE_ROOT_INSTANCE = 1,
        ADD_AGENT_INSTANCE = 2,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(SystemViewParentGroupFilter)

public Q_SLOTS:
    static QList<SystemViewParentGroupFilter::Value> allValues() { return zkQmlEnumAllValues<SystemViewParentGroupFilter>(); }
};

// What the editor opens at start.
class ApplicationStartBehavior : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        CONTINUE_LAST_SESSION = 0,
        START_EMPTY = 1,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ApplicationStartBehavior)

public Q_SLOTS:
    QString enumToString(int value) override;
    static QList<ApplicationStartBehavior::Value> allValues() { return zkQmlEnumAllValues<ApplicationStartBehavior>(); }
};

// Colour theme of the user interface.
class ApplicationTheme : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        DARK = 0,
        LIGHT = 1,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ApplicationTheme)

public Q_SLOTS:
    QString enumToString(int value) override;
    static QList<ApplicationTheme::Value> allValues() { return zkQmlEnumAllValues<ApplicationTheme>(); }
};

// Multisample antialiasing of the editor's windows: samples per pixel.
class AntialiasingSetting : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        NONE = 1,
        MSAA_2X = 2,
        MSAA_4X = 4,
        MSAA_8X = 8,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(AntialiasingSetting)

public Q_SLOTS:
    QString enumToString(int value) override;
    static QList<AntialiasingSetting::Value> allValues() { return zkQmlEnumAllValues<AntialiasingSetting>(); }
};

// How Qt Quick renders text.
class TextRendererSetting : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        QT = 0,
        NATIVE = 1,
        CURVE = 2,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(TextRendererSetting)

public Q_SLOTS:
    QString enumToString(int value) override;
    static QList<TextRendererSetting::Value> allValues() { return zkQmlEnumAllValues<TextRendererSetting>(); }
};

// Outcome of the leader election among the editors on the network.
class ElectionResult : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        NONE = 0,
        NO_ANSWER = 1,
        WON = 2,
        LOST = 3,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ElectionResult)

public Q_SLOTS:
    static QList<ElectionResult::Value> allValues() { return zkQmlEnumAllValues<ElectionResult>(); }
};

// Comparison of an events-timeline value condition (stored by key).
class Operator : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        EQUAL = 0,
        NOT_EQUAL = 1,
        LESS = 2,
        LESS_OR_EQUAL = 3,
        GREATER = 4,
        GREATER_OR_EQUAL = 5,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(Operator)

public Q_SLOTS:
    static QList<Operator::Value> allValues() { return zkQmlEnumAllValues<Operator>(); }
};

// How long an events-timeline triggering holds (stored by key).
class Temporality : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        IMMEDIATE = 0,
        DURATION = 1,
        PERMANENT = 2,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(Temporality)

public Q_SLOTS:
    static QList<Temporality::Value> allValues() { return zkQmlEnumAllValues<Temporality>(); }
};

// Empty class known to the meta-type system.
class ArbeloEnums : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
};
