#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

class QJSEngine;
class QQmlEngine;
class SystemViewBaseInstance;

// Identifiers that documents store and plug-ins declare: tools, the families of the agents
// shipped with the suite, the library classes that class plug-ins provide, the reserved
// packages, and the identifiers of the legacy platform format. Static constants and functions
// only; every constant is built when the library is loaded.
class ReservedAgentAndToolFamilies
{
public:
    ReservedAgentAndToolFamilies() = delete;

    // Reserved packages of the library.
    static const QString RUVIDEVI_PACKAGE;
    static const QString RUVIDEVI_DATA_PACKAGE;
    static const QString RUVIDEVI_NETWORK_PACKAGE;

    // Tool identifiers (toolUuid of tool instances, "tool" key in documents, tool plug-in uuids).
    static const QString CONTAINER;
    static const QString OBSERVER;
    static const QString WRITER;
    static const QString OMBSCRIPT;
    static const QString SERVICECALLER;
    static const QString SERVICEOBSERVER;
    static const QString MOTION;
    static const QString SPLITTER;
    static const QString TEXT;
    static const QString IMAGE;
    static const QString VIDEO;
    static const QString BRANCH;
    static const QString COUNTER;
    static const QString SYNCHRO;
    static const QString TIMER;
    static const QString START_SIMU;
    static const QString END_SIMU;
    static const QString EVENT;
    static const QString SNIPPET;
    static const QString LISTEN_OLD;
    static const QString SPEAKER;
    static const QString TALK_OLD;
    static const QString MICROPHONE;

    // Agent families declared in the definitions of the shipped agents.
    static const QString FILE;
    static const QString FILES;
    static const QString FMU;
    static const QString OMB;
    static const QString KAFKA;
    static const QString MQTT;
    static const QString PROXY;
    static const QString PROXY_MOCK_AGENT;
    static const QString RECORDER;
    static const QString RECORDER_MOCK_AGENT;
    static const QString TOPIC;
    static const QString ZENOH;

    // Library classes provided by class plug-ins.
    static const QString FMU_CLASS_UUID;
    static const QString OMB_CLASS_UUID;
    static const QString KAFKA_CLASS_UUID;
    static const QString MQTT_CLASS_UUID;
    static const QString PROXY_CLASS_UUID;
    static const QString RECORDER_CLASS_UUID;
    static const QString TOPIC_CLASS_UUID;
    static const QString ZENOH_CLASS_UUID;

    // Reserved class names and fully qualified names (package "::" class).
    static const QString OMB_CLASS_NAME;
    static const QString OMB_FQN;
    static const QString OMBSCRIPT_CLASS_NAME;
    static const QString OMBSCRIPT_FQN;
    static const QString RECORDER_CLASS_NAME;
    static const QString RECORDER_FQN;
    // Agent classes kept out of the diagram: OMB_FQN, OMBSCRIPT_FQN.
    static const QStringList AGENTS_TO_FILTER;

    // Tool identifiers of the legacy platform format (compared as plain texts; two of them are
    // not valid uuids).
    static const QString OMBPLATFORM_OBSERVER;
    static const QString OMBPLATFORM_WRITER;
    static const QString OMBPLATFORM_SERVICECALLER;
    static const QString OMBPLATFORM_SERVICEOBSERVER;
    static const QString OMBPLATFORM_MOTION;
    static const QString OMBPLATFORM_SPLITTER;
    static const QString OMBPLATFORM_IMAGE;
    static const QString OMBPLATFORM_BRANCH;
    static const QString OMBPLATFORM_COUNTER;
    static const QString OMBPLATFORM_SYNCHRO;
    static const QString OMBPLATFORM_TASK;
    static const QString OMBPLATFORM_TIMER;
    static const QString OMBPLATFORM_EVENT;
    static const QString OMBPLATFORM_SNIPPET;
    static const QString OMBPLATFORM_EAR;
    static const QString OMBPLATFORM_LISTEN;
    static const QString OMBPLATFORM_TALK;
    static const QString OMBPLATFORM_VIDEO;

    // Current identifier of a former tool identifier (TALK_OLD, LISTEN_OLD); other texts unchanged.
    static QString retroCompatibility(const QString& family);

    // Whether the system view instance is a tool instance (a SystemViewToolInstance) of the
    // branch, synchronisation or splitter tool; false for null and for any other instance.
    static bool isBranch(const SystemViewBaseInstance* instance);
    static bool isSynchro(const SystemViewBaseInstance* instance);
    static bool isSplitter(const SystemViewBaseInstance* instance);

    // Whether an agent of this package and class is shown in the diagram. classValue must not
    // be empty (an empty one is accepted, as a class of that name).
    static bool filterAcceptsAgent(const QString& packageValue, const QString& classValue);

    // Whether a definition is that of a mock agent created by a recorder or a proxy.
    static bool isMockAgentDefinition(const QJsonObject& definition);

    // Current tool identifier of a legacy platform tool identifier, empty when there is none.
    static QString convertLegacyToolFamily(const QString& legacyFamily);

    // Library class uuid of a shipped agent's family (letter case ignored), empty when none.
    static QString convertInternalAgentFamily(const QString& family);

private:
    static bool _isToolInstanceOf(const SystemViewBaseInstance* instance, const QString& toolUuid);
};

// Plug-in type of the built-in library classes.
class ReservedClassType
{
public:
    ReservedClassType() = delete;
    static const QString OMB_CLASS;
    static const QString SAMPLE_CLASS;
};

// Plug-in type of the built-in requirements.
class ReservedRequirementType
{
public:
    ReservedRequirementType() = delete;
    static const QString OMB_REQUIREMENT;
};

// Identifiers of extensions and library views; QML reads five of them from the singleton.
class ReservedExtensions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString channels READ channels CONSTANT)
    Q_PROPERTY(QString codeGeneration READ codeGeneration CONSTANT)
    Q_PROPERTY(QString library READ library CONSTANT)
    Q_PROPERTY(QString eventsTimeline READ eventsTimeline CONSTANT)
    Q_PROPERTY(QString conflicts READ conflicts CONSTANT)

public:
    explicit ReservedExtensions(QObject* parent = nullptr);

    static ReservedExtensions* instance();
    static ReservedExtensions* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    static const QString ASSESSMENT;
    static const QString CHANNELS;
    static const QString CODE_GENERATION;
    static const QString EVENTS_AND_TIMELINE;
    static const QString CONFLICTS;
    static const QString RECORD_AND_REPLAY;
    static const QString LIBRARY;
    static const QString LIBRARY_CLASSES;
    static const QString LIBRARY_REQUIREMENTS;
    static const QString LIBRARY_SCRIPTS;
    static const QString LIBRARY_SNIPPETS;

    // Positions of the built-in library views (a library plug-in's indexInList).
    static constexpr int LIBRARY_CLASSES_INDEX = -4;
    static constexpr int LIBRARY_REQUIREMENTS_INDEX = -3;
    static constexpr int LIBRARY_SCRIPTS_INDEX = -2;
    static constexpr int LIBRARY_SNIPPETS_INDEX = -1;

    QString channels() const { return _channels; }
    QString codeGeneration() const { return _codeGeneration; }
    QString library() const { return _library; }
    QString eventsTimeline() const { return _eventsTimeline; }
    QString conflicts() const { return _conflicts; }

private:
    const QString _channels;
    const QString _codeGeneration;
    const QString _library;
    const QString _eventsTimeline;
    const QString _conflicts;
};
