// What the class plug-ins of the agents shipped with the editor share: the agent class read from
// the plug-in's resource with its icon forced, the program's path checked, and the reading and
// rewriting of the plug-in's own options inside a stored command line.
#pragma once

#include <functional>
#include <optional>

#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtDebug>

#include "base/AbstractZkCustomItemListModel.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentconfig.h"

#include "document/systemdocumenthandler.h"
#include "global/arbeloenums.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "plugins/arbelosystemviewclasspluginattachedtoarbelo.h"
#include "undoredo/undoredo.h"

class RunningAgentInfo;

namespace AgentOptions {

// The value of the option (long name with its dashes, short name or empty) in the command line
// split like a shell: its last occurrence counts, unknown options are ignored; empty when absent.
QString read(const QString& commandLine, const QString& longOption, const QString& shortOption);
// Whether the flag is in the command line.
bool readFlag(const QString& commandLine, const QString& longOption, const QString& shortOption);
// The command line with the value of every occurrence of the option (long or short) replaced;
// an absent option is appended with its long name; an empty value removes every occurrence with
// its value. Words holding a blank are put in double quotes.
QString write(const QString& commandLine, const QString& longOption, const QString& shortOption, const QString& value);
// The command line with the flag once (enabled) or without any occurrence of it.
QString writeFlag(const QString& commandLine, const QString& longOption, const QString& shortOption, bool enabled);

// Makes the configuration read its options again whenever its command line changes from outside
// (a document read, the line edited by hand), not only through its own edits.
void followCommandLine(SystemViewInternalAgentConfig* config);

} // namespace AgentOptions

// Topics shown as pairs of agent IOs of one name, an input and an output (topic store, MQTT bridge).
namespace TopicPairs {

// The names of the IOs in some lists of an instance (its agent inputs and outputs ...), followed as
// IOs come, go and are renamed, so that a run of new topics does not look at every IO for each.
class NameIndex : public QObject
{
    Q_OBJECT

public:
    explicit NameIndex(QList<AbstractZkCustomItemListModel*> lists, QObject* parent = nullptr);
    bool contains(const QString& name);
    // The first of fromName, fromName_1, fromName_2 ... that no IO of the lists has.
    QString firstFree(const QString& fromName);

private Q_SLOTS:
    void _invalidate();

private:
    void _build();
    void _follow(QObject* io);

    QList<QPointer<AbstractZkCustomItemListModel>> _lists;
    QSet<QString> _names;
    bool _valid = false;
    // Per base name, a number below which every suffix is taken: names only added since keep it true.
    QHash<QString, qint64> _takenBelow;
};
// Gives a topic's output and its input of the same name the new name: at once while the agent
// runs (outside the undo history, the document marked changed), else as one undo step.
void rename(SystemViewClassInstance* instance, SystemViewIO* output, const QString& name, const QString& undoText);
// Calls a service with text arguments on every agent of that name; no answer is awaited.
void callService(const QString& agentName, const char* service, const QStringList& arguments);
// Makes `request` run whenever the topics of the instance's running agents may have changed: a
// definition heard again (another editor may have added topics to it), a start and a stop.
void followRunningAgent(QObject* context, SystemViewClassInstance* instance, const std::function<void()>& request);
// A topic's name and value type.
using Topic = std::pair<QString, IOValueType::Value>;
// The words after --topics for some topics ("name type ..." for the store, the names for the bridge).
using TopicWords = std::function<QStringList(const QList<Topic>& topics)>;
// The topics that a running agent serves, from what it publishes.
using ServedTopics = std::function<QList<Topic>(const RunningAgentInfo& agent)>;
// The instance's topics: its agent outputs, in their order.
QList<Topic> instanceTopics(const SystemViewClassInstance* instance);
// The topics of a running agent's definition: its outputs.
QList<Topic> definedTopics(const RunningAgentInfo& agent);
// The outputs of a legacy agent definition (its JSON), in order: their names cleaned, those left
// without a name dropped.
QList<Topic> legacyDefinitionTopics(const QJsonObject& definition);
// Gives the topics to the configurations (each a TopicsConfig): each line takes the instance's
// topics, except a line from which an agent runs, which stays as the agent was started with it
// (the agent is known to run from it by it) and shows the topics that agent serves (`served`, in
// the order of the instance's outputs).
void writeTopics(SystemViewClassInstance* instance, const QList<SystemViewInternalAgentConfig*>& configs,
                 const TopicWords& words, const ServedTopics& served = definedTopics);
// Gives the topic a committed name: `name` cleaned, kept when it is the topic's own, else the first
// free one of `names` (undoable while the agent is stopped, at once while it runs). The name given,
// empty when there is none to give.
QString commitName(SystemViewClassInstance* instance, NameIndex* names, SystemViewIO* output, const QString& name,
                   const QString& undoText);

} // namespace TopicPairs

// A launch configuration whose --topics (-t) lists the instance's topics (topic store, MQTT
// bridge). A running agent is known by the line it was started with: while it runs that line
// stays, and the line shown (displayedCommandLine, its secrets masked) holds the topics it runs
// with; once it stops, the line takes them.
class TopicsConfig : public SystemViewInternalAgentConfig
{
    Q_OBJECT
    Q_PROPERTY(QString displayedCommandLine READ displayedCommandLine NOTIFY displayedCommandLineChanged)

public:
    static const QString OPTION_TOPICS;
    static const QString OPTION_TOPICS_SHORT;

    // secretOptions: options whose values are masked in the line shown, beside those that the
    // masking finds by their names.
    TopicsConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host, EncounteredAgentInfo* agentInfo,
                 QStringList secretOptions, QObject* parent = nullptr);
    // Writes the words after --topics (one argument, quoted when it holds blanks); an empty list
    // removes the option.
    void doUpdateTopics(const QStringList& topics);
    // The topics of the running agent for the line shown; none shows the line as it is.
    void showRunningTopics(const std::optional<QStringList>& topics);
    QString displayedCommandLine() const;

Q_SIGNALS:
    void displayedCommandLineChanged();

protected:
    // Whether the line being read is this configuration's own writing of the topics, which come
    // from the instance and are not to be read back from it.
    bool isWritingTopics() const { return _writingTopics; }

private:
    QStringList _secretOptions;
    bool _writingTopics = false;
    QStringList _writtenTopics;
    QString _writtenLine;
    std::optional<QStringList> _runningTopics;
};

// A write that many edits may ask for within one turn of the event loop (a thousand topics made
// by a script, an undo of many steps): it runs once, when control returns to the loop, or at once
// when flushed (before a start reads the command line). Asking again while it is pending costs
// nothing, so a run of edits rewrites and re-reads the command line once, not once per edit.
class BatchedWrite
{
public:
    BatchedWrite(QObject* context, std::function<void()> write)
        : _context(context)
        , _write(std::move(write))
    {
    }
    BatchedWrite(const BatchedWrite&) = delete;
    BatchedWrite& operator=(const BatchedWrite&) = delete;

    void request()
    {
        if (_pending)
            return;
        _pending = true;
        // Dropped with the context, which owns this object.
        QMetaObject::invokeMethod(_context, [this] { flush(); }, Qt::QueuedConnection);
    }
    void flush()
    {
        if (!_pending)
            return;
        _pending = false;
        _write();
    }
    bool isPending() const { return _pending; }

private:
    QObject* _context;
    std::function<void()> _write;
    bool _pending = false;
};

// The start of an agent, for every controller of the family: a program that is absent, or that
// does not start, is reported by the controller and a log line; the start line is logged with its
// secrets masked. Self, the controller's own class, declares the signal
// agentStartFailed(program, reason) by which it reports a failed start (the palette shows it).
template <class Base, class Self> class ReportingAgentController : public Base
{
public:
    using Base::Base;

    void turnOn() override
    {
        for (SystemViewInternalAgentConfig* config : this->configs())
            _start(config);
    }
    void turnOn(EncounteredAgentInfo* agentInfo) override
    {
        if (SystemViewInternalAgentConfig* config = this->getConfigFromEncounteredAgentInfo(agentInfo))
            _start(config);
        else
            Base::turnOn(agentInfo);
    }
    // Starts one configuration; false when it was refused or failed (and reported).
    bool start(SystemViewInternalAgentConfig* config) { return _start(config); }
    // The configuration on the editor's machine, else the first one: the one a palette edits.
    SystemViewInternalAgentConfig* localConfig() const
    {
        const QList<SystemViewInternalAgentConfig*> all = this->configs();
        for (SystemViewInternalAgentConfig* config : all)
            if (config->isOnLocalMachine())
                return config;
        return all.value(0);
    }

protected:
    // Writes what edits left pending into the command lines, before a start reads that of `starting`.
    virtual void writePendingOptions(SystemViewInternalAgentConfig* starting) { Q_UNUSED(starting); }

private:
    bool _start(SystemViewInternalAgentConfig* config)
    {
        writePendingOptions(config);
        if (!config || !config->agentInfo())
            return false;
        if (!config->isOnLocalMachine()) {
            Base::turnOn(config);
            return true;
        }
        const QString line = config->commandLine();
        const QString program = QProcess::splitCommand(line).value(0);
        QString reason;
        if (program.isEmpty())
            reason = QObject::tr("The command line is empty");
        else if (!QFileInfo(program).isFile())
            reason = QObject::tr("%1 is missing").arg(program);
        if (reason.isEmpty()) {
            qInfo().noquote() << "Starting" << ArbeloUtils::maskedCommandLine(line, this->secretOptions());
            if (this->startLocally(config))
                return true;
            reason = QObject::tr("%1 could not be started").arg(program);
        }
        qCritical().noquote() << "Cannot start" << this->instance()->name() << ":" << reason;
        Q_EMIT static_cast<Self*>(this)->agentStartFailed(program, reason);
        return false;
    }
};

// The controller of a plug-in whose topics are pairs of agent IOs (topic store, MQTT bridge). The
// topics follow into the command lines whatever changes them (an edit, an undo or a redo, a running
// agent's definition heard again, a start, a stop): they are written once for a run of such changes
// (TopicPairs::writeTopics), and before a start reads the lines.
template <class Base, class Self> class TopicPairsController : public ReportingAgentController<Base, Self>
{
public:
    TopicPairsController(SystemDocument* document, SystemViewClassInstance* instance, QString executablePath)
        : ReportingAgentController<Base, Self>(document, instance, std::move(executablePath))
    {
        QObject::connect(UndoRedo::instance(), &QUndoStack::indexChanged, this, [this] { requestTopicsWrite(); });
        TopicPairs::followRunningAgent(this, instance, [this] { requestTopicsWrite(); });
    }

    // Asks for the topics to be written: when control returns to the event loop (or before a start).
    void requestTopicsWrite() { _topicsWrite.request(); }
    // Writes them now when a write is pending.
    void flushTopicsWrite() { _topicsWrite.flush(); }
    // A legacy document's agent definition: each of its outputs that has a name is offered as a
    // topic (addLegacyTopic), in order, then the topics are written.
    void updateInstanceDefinitionFromV3Json(const QJsonObject& json) override
    {
        if (!this->instance())
            return;
        for (const TopicPairs::Topic& topic : TopicPairs::legacyDefinitionTopics(json))
            addLegacyTopic(topic.first, topic.second);
        requestTopicsWrite();
    }

protected:
    // The words after --topics for these topics.
    virtual QStringList topicWords(const QList<TopicPairs::Topic>& topics) const = 0;
    // The topics that a running agent of the instance serves.
    virtual QList<TopicPairs::Topic> servedTopics(const RunningAgentInfo& agent) const
    {
        return TopicPairs::definedTopics(agent);
    }
    // Makes a topic of an output of a legacy agent definition: its name, cleaned and not empty, and
    // the output's value type.
    virtual void addLegacyTopic(const QString& name, IOValueType::Value type) = 0;
    // A line from which no agent runs takes the instance's topics first (a document may hold
    // topics that its lines lack), so that the agent starts with the topics its line showed.
    void writePendingOptions(SystemViewInternalAgentConfig* starting) override
    {
        _topicsWrite.flush();
        SystemViewClassInstance* instance = this->instance();
        auto* config = qobject_cast<TopicsConfig*>(starting);
        if (config && instance && !instance->runningAgentFrom(config->agentInfo()))
            config->doUpdateTopics(topicWords(TopicPairs::instanceTopics(instance)));
    }
    // Whether every command line of the instance lists the instance's topics (those of a running
    // agent list the topics it was started with).
    bool linesHoldTheTopics() const
    {
        const QString words = topicWords(TopicPairs::instanceTopics(this->instance())).join(QLatin1Char(' '));
        for (SystemViewInternalAgentConfig* config : this->configs())
            if (qobject_cast<TopicsConfig*>(config)
                && AgentOptions::read(config->commandLine(), TopicsConfig::OPTION_TOPICS, TopicsConfig::OPTION_TOPICS_SHORT)
                       != words)
                return false;
        return true;
    }

private:
    void _writeTopics()
    {
        SystemViewClassInstance* instance = this->instance();
        // Topics that come or go while the agent runs (from this editor, or another one, through the
        // agent's definition) change the document as it is saved: it counts as changed.
        std::optional<QList<TopicPairs::Topic>> topics;
        if (instance && instance->agentIsRunning()) {
            topics = TopicPairs::instanceTopics(instance);
            if (_runningTopics && *_runningTopics != *topics)
                SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        }
        _runningTopics = topics;
        TopicPairs::writeTopics(
            instance, this->configs(), [this](const QList<TopicPairs::Topic>& topics) { return topicWords(topics); },
            [this](const RunningAgentInfo& agent) { return servedTopics(agent); });
    }

    BatchedWrite _topicsWrite{this, [this] { _writeTopics(); }};
    // The topics last seen while the agent runs (none while it is stopped).
    std::optional<QList<TopicPairs::Topic>> _runningTopics;
};

// The base of the plug-ins: the plug-in object owns its class and deletes it when it goes.
class ShippedAgentClassPlugin : public ArbeloSystemViewClassPluginAttachedToArbelo
{
public:
    explicit ShippedAgentClassPlugin(QObject* parent = nullptr);
    ~ShippedAgentClassPlugin() override;

    Class* classObject() const override { return _class; }
    QString agentExecutablePath() const { return _agentPath; }

    // Where the editor looks for a shipped agent: "<application folder>/../agents/<name>/<name>",
    // cleaned; the real path when the file exists.
    static QString shippedAgentPath(const QString& agentName);

protected:
    // What tells the members apart.
    struct Member
    {
        QString name; // the toolbar's name (translated), empty for none
        int toolbarIndex; // in group 20; -1: not in the toolbar
        QString toolbarIcon; // the glyph's name in the tools' icon font
        QString folder; // of the QML files in the resources ("qml/<folder>/<folder>SystemView...")
        QString agent; // the agent program's name
        bool checkProgram; // whether an absent program shows the toolbar warning
        QString classUuid;
        QString classJson; // the class file in the resources
        SystemDocumentIcon::Value classIcon;
        const char* qmlModule;
        QString qmlReason; // why QML cannot create the configuration and controller
    };
    // The member's toolbar entry, views, program, class and QML types.
    template <class Config, class Controller> void _setUp(const Member& member)
    {
        _setUpMember(member);
        qmlRegisterUncreatableType<Config>(member.qmlModule, 1, 0, Config::staticMetaObject.className(),
                                           member.qmlReason);
        qmlRegisterUncreatableType<Controller>(member.qmlModule, 1, 0, Controller::staticMetaObject.className(),
                                               member.qmlReason);
    }
    // The program of the plug-in's agent; with checkPresence, the toolbar warning
    // "<path> is missing" when it is absent.
    void _setUpExecutable(const QString& agentName, bool checkPresence);
    // The class from the resource file (which must load), its icon forced, its instances pure agents.
    void _setUpClass(const QString& classUuid, const QString& jsonFilePath, SystemDocumentIcon::Value icon);

private:
    void _setUpMember(const Member& member);

public:
private:
    Class* _class = nullptr;
    QString _agentPath;
    QMetaObject::Connection _classDestroyed;
};
