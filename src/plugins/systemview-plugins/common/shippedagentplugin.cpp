/*
 * Reads and rewrites options inside stored agent command lines, keeps the topics of a system view
 * instance in step with those lines, and sets up the class, program path and toolbar entry of a
 * shipped agent. An instance's outputs become a list of topics, which the caller's word function
 * turns into the words after --topics. writeTopics then either stores those words in a
 * configuration's line or, where an agent runs from that line, changes just the line shown.
 * NameIndex and commitName pick names for topics, and rename applies them to an output and its
 * paired input. The plug-in object owns the class it loads and deletes it in its destructor.
 */
#include "shippedagentplugin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

#include "document/system/agentdefinition.h"
#include "document/system/class.h"
#include "document/system/io.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewbaseio.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "ruvidevi.h"
#include "undoredo/undoredo.h"

namespace {

// The check for an empty short name matters: without it, an empty quoted argument in the line
// would match an option that has no short form.
bool isOption(const QString& word, const QString& longOption, const QString& shortOption)
{
    return word == longOption || (!shortOption.isEmpty() && word == shortOption);
}

// QCommandLineOption takes names without dashes, so "-t" becomes "t" and "--topics" becomes
// "topics". The cuts are by position: the long name must start with two dashes and the short one,
// if given, with one.
QCommandLineOption parserOption(const QString& longOption, const QString& shortOption, bool withValue)
{
    QStringList names;
    if (!shortOption.isEmpty())
        names.append(shortOption.mid(1));
    const QString longName = longOption.mid(2);
    names.append(longName);
    // The non-empty value name is what makes the parser take a value for the option; without one
    // it is a plain flag.
    return withValue ? QCommandLineOption(names, QString(), longName, QString()) : QCommandLineOption(names);
}

} // namespace

namespace AgentOptions {

// The parser takes the first word for the program's name and skips it, so the command line must
// start with the program. The result of parse() is ignored, and an option that is not found gives
// an empty string.
QString read(const QString& commandLine, const QString& longOption, const QString& shortOption)
{
    QCommandLineParser parser;
    const QCommandLineOption option = parserOption(longOption, shortOption, true);
    parser.addOption(option);
    // Unknown options and errors are for the agent to report, never for the editor.
    parser.parse(QProcess::splitCommand(commandLine));
    return parser.value(option);
}

// Works as read() does, but the option is registered without a value, so the word after the flag
// is not consumed by it.
bool readFlag(const QString& commandLine, const QString& longOption, const QString& shortOption)
{
    QCommandLineParser parser;
    const QCommandLineOption option = parserOption(longOption, shortOption, false);
    parser.addOption(option);
    parser.parse(QProcess::splitCommand(commandLine));
    return parser.isSet(option);
}

// Edits the words in place, so other options keep their order and an option found keeps its
// spelling. With the value "c", "prog -t a --topics b" becomes "prog -t c --topics c"; with an
// empty value it becomes "prog".
QString write(const QString& commandLine, const QString& longOption, const QString& shortOption, const QString& value)
{
    QStringList words = QProcess::splitCommand(commandLine);
    bool found = false;
    // Going from the end keeps the indexes still to be visited valid when words are removed or
    // appended.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (!isOption(words.at(i), longOption, shortOption))
            continue;
        found = true;
        if (value.isEmpty()) {
            // The value goes before the option word, since removing the option first would shift
            // the value to position i.
            if (i + 1 < words.size())
                words.removeAt(i + 1);
            words.removeAt(i);
        } else if (i + 1 < words.size()) {
            words[i + 1] = value;
        } else {
            // The option is the last word and has no value yet, so the value is added behind it.
            words.append(value);
        }
    }
    if (!found && !value.isEmpty())
        words << longOption << value;
    return ArbeloUtils::joinCommandLine(words);
}

// A flag already present in either spelling stays where it is when enabled; disabling removes both
// spellings wherever they occur.
QString writeFlag(const QString& commandLine, const QString& longOption, const QString& shortOption, bool enabled)
{
    QStringList words = QProcess::splitCommand(commandLine);
    const bool present = std::any_of(words.cbegin(), words.cend(),
                                     [&](const QString& word) { return isOption(word, longOption, shortOption); });
    if (enabled && !present)
        words.append(longOption);
    else if (!enabled)
        words.removeIf([&](const QString& word) { return isOption(word, longOption, shortOption); });
    return ArbeloUtils::joinCommandLine(words);
}

// The configuration is the receiver, so the connection ends with it or with the agent info,
// whichever goes first.
void followCommandLine(SystemViewInternalAgentConfig* config)
{
    if (EncounteredAgentInfo* agentInfo = config->agentInfo())
        QObject::connect(agentInfo, &EncounteredAgentInfo::commandLineChanged, config,
                         &SystemViewInternalAgentConfig::load);
}

} // namespace AgentOptions

namespace TopicPairs {

NameIndex::NameIndex(QList<AbstractZkCustomItemListModel*> lists, QObject* parent)
    : QObject(parent)
{
    for (AbstractZkCustomItemListModel* list : lists) {
        _lists.append(list);
        // Names only added keep what is known; anything else is gathered again when next asked.
        connect(list, &QAbstractItemModel::rowsInserted, this, [this, list](const QModelIndex&, int first, int last) {
            // Nothing to add while the index is invalid: the next query reads all the rows anyway,
            // these included.
            if (!_valid)
                return;
            for (int row = first; row <= last; ++row) {
                if (auto* io = qobject_cast<SystemViewBaseIO*>(list->get(row))) {
                    _names.insert(io->name());
                    _follow(io);
                }
            }
        });
        connect(list, &QAbstractItemModel::rowsRemoved, this, &NameIndex::_invalidate);
        connect(list, &QAbstractItemModel::modelReset, this, &NameIndex::_invalidate);
        connect(list, &QObject::destroyed, this, &NameIndex::_invalidate);
    }
}

// Both caches go together: once a name may have been freed, a remembered suffix could skip over
// it. Rebuilding waits for the next query, so a run of removals costs one pass over the lists.
void NameIndex::_invalidate()
{
    _valid = false;
    _names.clear();
    _takenBelow.clear();
}

// The unique connection is needed because each rebuild follows the same IOs again; without it, one
// rename would call _invalidate once per past rebuild. The argument must really be a
// SystemViewBaseIO, as the cast is not checked.
void NameIndex::_follow(QObject* io)
{
    connect(static_cast<SystemViewBaseIO*>(io), &SystemViewBaseIO::nameChanged, this, &NameIndex::_invalidate,
            Qt::UniqueConnection);
}

void NameIndex::_build()
{
    _names.clear();
    _takenBelow.clear();
    for (const QPointer<AbstractZkCustomItemListModel>& list : std::as_const(_lists)) {
        // A list may have been destroyed since construction; its QPointer is then null and its
        // names no longer count.
        if (!list)
            continue;
        for (qsizetype row = 0; row < list->count(); ++row) {
            if (auto* io = qobject_cast<SystemViewBaseIO*>(list->get(row))) {
                _names.insert(io->name());
                _follow(io);
            }
        }
    }
    _valid = true;
}

bool NameIndex::contains(const QString& name)
{
    if (!_valid)
        _build();
    return _names.contains(name);
}

// With "a", "a_1" and "a_2" taken, asking for "a" tries 1, 2, then 3 and returns "a_3". The name
// is not reserved: until an IO takes it, the same call returns it again.
QString NameIndex::firstFree(const QString& fromName)
{
    // This call also builds the index when it is invalid, which the direct look-ups in _names
    // below depend on.
    if (!contains(fromName))
        return fromName;
    qint64 number = _takenBelow.value(fromName, 1);
    QString name = QStringLiteral("%1_%2").arg(fromName).arg(number);
    while (_names.contains(name))
        name = QStringLiteral("%1_%2").arg(fromName).arg(++number);
    // Stores the number just returned, not the one after it, because the caller may not use the
    // name. The next search starts there and skips the lower suffixes.
    _takenBelow.insert(fromName, number);
    return name;
}

// Does nothing for a null instance or output, an empty name or the name the output already has, so
// no empty undo step is made. The new name is not checked for duplicates here; commitName does
// that beforehand.
void rename(SystemViewClassInstance* instance, SystemViewIO* output, const QString& name, const QString& undoText)
{
    if (!instance || !output || name.isEmpty() || name == output->name())
        return;
    // The input is found through the output's old name, so this look-up has to come before the
    // output is renamed.
    SystemViewIO* input = instance->getAgentIO(IOType::INPUT, output->name());
    if (instance->agentIsRunning()) {
        if (input)
            input->setname(name);
        output->setname(name);
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // The macro joins the two renames, so that one undo brings both names back and the pair cannot
    // be split by undoing half of it.
    UndoRedo::instance()->beginMacro(undoText);
    handler->updateAgentIOName(instance, output, name);
    if (input)
        handler->updateAgentIOName(instance, input, name);
    UndoRedo::instance()->endMacro();
}

void callService(const QString& agentName, const char* service, const QStringList& arguments)
{
    omb_service_arg_t* list = nullptr;
    for (const QString& argument : arguments)
        omb_service_args_add_string(&list, argument.toUtf8().constData());
    // Without arguments the list is still null, and the call gets a null pointer instead of the
    // address of an empty list.
    omb_service_call(agentName.toUtf8().constData(), service, list ? &list : nullptr, nullptr);
}

QString commitName(SystemViewClassInstance* instance, NameIndex* names, SystemViewIO* output, const QString& name,
                   const QString& undoText)
{
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    if (!instance || !output || cleaned.isEmpty())
        return {};
    // The topic's own name skips the index, which would otherwise report it as taken and turn an
    // unchanged "temp" into "temp_1". Without an index the cleaned name is used as it is.
    const QString valid = (cleaned == output->name() || !names) ? cleaned : names->firstFree(cleaned);
    rename(instance, output, valid, undoText);
    return valid;
}

// All connections have the context as receiver and end with it. The request may run several times
// for one change, so it should be cheap to repeat, as a batched write is.
void followRunningAgent(QObject* context, SystemViewClassInstance* instance, const std::function<void()>& request)
{
    if (!instance)
        return;
    // The document handler is shared and can outlive the instance, so the lambda keeps a guarded
    // pointer and compares uuids to ignore outputs of other instances.
    QPointer<SystemViewClassInstance> followed(instance);
    QObject::connect(SystemDocumentHandler::instance(), &SystemDocumentHandler::newSystemAgentOutput, context,
                     [followed, request](const QString& classInstanceUuid) {
                         if (followed && classInstanceUuid == followed->uuid())
                             request();
                     });
    QObject::connect(instance, &SystemViewClassInstance::agentIsRunningChanged, context, request);
    // Each running agent's definition (a topic removed from it tells no new output) and line.
    const auto followAgent = [context, request](RunningAgentInfo* agent) {
        if (!agent)
            return;
        QObject::connect(agent, &RunningAgentInfo::definitionJsonChanged, context, request);
        QObject::connect(agent, &RunningAgentInfo::commandLineChanged, context, request);
    };
    // Agents already known are followed here, and those created later through the signal below;
    // both are needed to cover the ones that exist at the time of the call.
    for (RunningAgentInfo* agent : instance->getAllRunningAgentInfo())
        followAgent(agent);
    QObject::connect(instance, &SystemViewClassInstance::runningAgentInfoCreated, context, followAgent);
}

QList<Topic> instanceTopics(const SystemViewClassInstance* instance)
{
    QList<Topic> topics;
    if (!instance)
        return topics;
    for (SystemViewIO* output : instance->agentOutputs())
        if (output)
            topics.append({output->name(), output->valueType()});
    return topics;
}

QList<Topic> definedTopics(const RunningAgentInfo& agent)
{
    QList<Topic> topics;
    for (const IO* output : agent.definition().outputs())
        if (output && !output->name().isEmpty())
            topics.append({output->name(), output->valueType()});
    return topics;
}

// Names that become equal once cleaned are all kept, so the result may hold duplicates.
QList<Topic> legacyDefinitionTopics(const QJsonObject& definition)
{
    AgentDefinition read;
    read.loadFrom(definition);
    QList<Topic> topics;
    for (const IO* output : read.outputs()) {
        const QString name = output ? ArbeloUtils::cleanIOName(output->name()) : QString();
        if (!name.isEmpty())
            topics.append({name, output->valueType()});
    }
    return topics;
}

namespace {
// The topics served, in the order of the instance's topics, then those the instance lacks.
QList<Topic> inInstanceOrder(const QList<Topic>& instance, const QList<Topic>& served)
{
    // For instance topics a, b, c and served topics c, x, a, the result is a, c, x. Types come
    // from the served list; if a name is served twice, its first position and its last type count.
    QHash<QString, IOValueType::Value> types;
    QStringList order;
    for (const Topic& topic : served) {
        if (!types.contains(topic.first))
            order.append(topic.first);
        types.insert(topic.first, topic.second);
    }
    QList<Topic> ordered;
    for (const Topic& topic : instance) {
        const auto found = types.constFind(topic.first);
        if (found == types.cend())
            continue;
        ordered.append({topic.first, found.value()});
        // Erasing a placed topic keeps it from being added twice and leaves in the table just the
        // topics the instance lacks, which the last loop appends in the order served.
        types.erase(found);
    }
    for (const QString& name : std::as_const(order))
        if (types.contains(name))
            ordered.append({name, types.value(name)});
    return ordered;
}
} // namespace

void writeTopics(SystemViewClassInstance* instance, const QList<SystemViewInternalAgentConfig*>& configs,
                 const TopicWords& words, const ServedTopics& served)
{
    if (!instance)
        return;
    const QList<Topic> topics = instanceTopics(instance);
    const QStringList all = words(topics);
    const bool running = instance->agentIsRunning();
    for (SystemViewInternalAgentConfig* config : configs) {
        auto* topicsConfig = qobject_cast<TopicsConfig*>(config);
        if (!topicsConfig)
            continue;
        // The line of an agent that runs is the one it was started with, by which the agent is
        // known to run from it: it stays, and shows the topics that agent serves.
        if (const RunningAgentInfo* agent = running ? instance->runningAgentFrom(config->agentInfo()) : nullptr) {
            topicsConfig->showRunningTopics(words(inInstanceOrder(topics, served(*agent))));
            continue;
        }
        // Drops the topics shown for an agent that ran from this line earlier, so that the stored
        // line is displayed again, then brings that line up to date.
        topicsConfig->showRunningTopics(std::nullopt);
        topicsConfig->doUpdateTopics(all);
    }
}

} // namespace TopicPairs

const QString TopicsConfig::OPTION_TOPICS = QStringLiteral("--topics");
const QString TopicsConfig::OPTION_TOPICS_SHORT = QStringLiteral("-t");

// The line shown is derived from the stored one, so a change of the stored line has to be
// announced for both.
TopicsConfig::TopicsConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host,
                           EncounteredAgentInfo* agentInfo, QStringList secretOptions, QObject* parent)
    : SystemViewInternalAgentConfig(instance, host, agentInfo, parent)
    , _secretOptions(std::move(secretOptions))
{
    AgentOptions::followCommandLine(this);
    connect(this, &SystemViewInternalAgentConfig::commandLineChanged, this, &TopicsConfig::displayedCommandLineChanged);
}

void TopicsConfig::doUpdateTopics(const QStringList& topics)
{
    // The same list into the line this configuration last wrote changes nothing: not parsed again.
    if (topics == _writtenTopics && commandLine() == _writtenLine)
        return;
    // Joining with blanks makes the topics one argument: the topics a and b are written as
    // --topics "a b".
    const QString line = AgentOptions::write(commandLine(), OPTION_TOPICS, OPTION_TOPICS_SHORT, topics.join(' '));
    if (line != commandLine()) {
        // The flag is up just for the duration of the write, so that a load() triggered by the
        // changed line can tell through isWritingTopics() that the topics come from the instance.
        _writingTopics = true;
        _updateConfigCommandLineNoUndoRedo(line);
        _writingTopics = false;
    }
    _writtenTopics = topics;
    // Remembers the line as stored after the write. If it is edited later, the comparison at the
    // top fails and the same topics are written into it again.
    _writtenLine = commandLine();
}

// No value and an empty list differ: no value shows the stored line unchanged, while an empty list
// shows it with the topics option removed.
void TopicsConfig::showRunningTopics(const std::optional<QStringList>& topics)
{
    if (topics == _runningTopics)
        return;
    _runningTopics = topics;
    Q_EMIT displayedCommandLineChanged();
}

// Works on a copy, so the stored line keeps its own topics and secrets. Masking comes last, on the
// line as it will be shown.
QString TopicsConfig::displayedCommandLine() const
{
    const QString line = !_runningTopics ? commandLine()
                                         : AgentOptions::write(commandLine(), OPTION_TOPICS, OPTION_TOPICS_SHORT,
                                                               _runningTopics->join(' '));
    return ArbeloUtils::maskedCommandLine(line, _secretOptions);
}

ShippedAgentClassPlugin::ShippedAgentClassPlugin(QObject* parent)
    : ArbeloSystemViewClassPluginAttachedToArbelo(parent)
{
}

ShippedAgentClassPlugin::~ShippedAgentClassPlugin()
{
    // Has to come before the delete, or deleting the class here would run the handler that logs an
    // unexpected deletion. Deleting is harmless when the class did not load or is already gone, as
    // the pointer is then null.
    disconnect(_classDestroyed);
    delete _class;
}

// The fallback path is built without checking that the file exists; callers that care must test
// it. For an agent "foo" and a program in /opt/app/bin it is /opt/app/agents/foo/foo. Without an
// application object there is no folder to start from, and the result stays empty.
QString ShippedAgentClassPlugin::shippedAgentPath(const QString& agentName)
{
    const QString found = ArbeloUtils::getArbeloInternalExePath(agentName);
    if (!found.isEmpty() || QCoreApplication::instance() == nullptr)
        return found;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../agents/%1/%1").arg(agentName));
}

// Index 0 is a valid toolbar position; a negative index hides the member and leaves group,
// position and icon unset. The folder name is used twice in each view's address: "abc" gives
// qrc:/qml/abc/abcSystemViewItem.qml, so folder and file prefix must match.
void ShippedAgentClassPlugin::_setUpMember(const Member& member)
{
    setisInToolbar(member.toolbarIndex >= 0);
    if (member.toolbarIndex >= 0) {
        settoolbarGroup(20);
        settoolbarIndexInGroup(member.toolbarIndex);
        settoolbarIcon(QUrl(QStringLiteral("image://ombtoolsfont/") + member.toolbarIcon));
    }
    setname(member.name);
    setcanOpenCodeGeneration(false);
    // Each member's item in a view is the framework's look of class instances without trigger
    // points or children, with what the member adds (the columns it shows, its drop area).
    setsystemViewItemUrl(QUrl(QStringLiteral("qrc:/qml/%1/%1SystemViewItem.qml").arg(member.folder)));
    setpaletteUrl(QUrl(QStringLiteral("qrc:/qml/%1/%1SystemViewPalette.qml").arg(member.folder)));
    _setUpExecutable(member.agent, member.checkProgram);
    _setUpClass(member.classUuid, member.classJson, member.classIcon);
}

// The path is kept even when the program is absent; the check just adds the toolbar warning. It
// runs once here, so a program installed later does not clear the warning by itself.
void ShippedAgentClassPlugin::_setUpExecutable(const QString& agentName, bool checkPresence)
{
    _agentPath = shippedAgentPath(agentName);
    _defaultExecutablePath = _agentPath;
    if (checkPresence && !QFile::exists(_agentPath))
        settoolbarWarning(QStringLiteral("%1 is missing").arg(_agentPath));
}

// A class that fails to load stops a debug build at the assertion; otherwise the method returns
// early and classObject() gives null.
void ShippedAgentClassPlugin::_setUpClass(const QString& classUuid, const QString& jsonFilePath,
                                          SystemDocumentIcon::Value icon)
{
    _class = Library::createClassFromJson(classUuid, jsonFilePath);
    Q_ASSERT_X(_class, "ShippedAgentClassPlugin", "the shipped class JSON must load");
    if (!_class)
        return;
    // Setting the pointer to null keeps classObject() from handing out a deleted class and the
    // destructor from deleting it twice. The connection is stored so that the destructor can cut
    // it first.
    _classDestroyed = connect(_class, &QObject::destroyed, this, [this] {
        qWarning() << "Something went wrong: class has been deleted outside our plugin";
        _class = nullptr;
    });
    if (_class->icon() != icon) {
        _class->seticon(icon);
    }
    _configureClass(_class);
}
