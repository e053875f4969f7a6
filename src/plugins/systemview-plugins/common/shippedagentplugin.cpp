#include "shippedagentplugin.h"

#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>
#include <vector>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "ruvidevi.h"
#include "undoredo/undoredo.h"

namespace {

QString joinWords(const QStringList& words)
{
    QStringList quoted;
    quoted.reserve(words.size());
    for (const QString& word : words)
        quoted.append(word.contains(QLatin1Char(' ')) ? QStringLiteral("\"%1\"").arg(word) : word);
    return quoted.join(QLatin1Char(' '));
}

bool isOption(const QString& word, const QString& longOption, const QString& shortOption)
{
    return word == longOption || (!shortOption.isEmpty() && word == shortOption);
}

QCommandLineOption parserOption(const QString& longOption, const QString& shortOption, bool withValue)
{
    QStringList names;
    if (!shortOption.isEmpty())
        names.append(shortOption.mid(1));
    const QString longName = longOption.mid(2);
    names.append(longName);
    return withValue ? QCommandLineOption(names, QString(), longName, QString()) : QCommandLineOption(names);
}

} // namespace

namespace AgentOptions {

QString read(const QString& commandLine, const QString& longOption, const QString& shortOption)
{
    QCommandLineParser parser;
    const QCommandLineOption option = parserOption(longOption, shortOption, true);
    parser.addOption(option);
    // Unknown options and errors are for the agent to report, never for the editor.
    parser.parse(QProcess::splitCommand(commandLine));
    return parser.value(option);
}

bool readFlag(const QString& commandLine, const QString& longOption, const QString& shortOption)
{
    QCommandLineParser parser;
    const QCommandLineOption option = parserOption(longOption, shortOption, false);
    parser.addOption(option);
    parser.parse(QProcess::splitCommand(commandLine));
    return parser.isSet(option);
}

QString write(const QString& commandLine, const QString& longOption, const QString& shortOption, const QString& value)
{
    QStringList words = QProcess::splitCommand(commandLine);
    bool found = false;
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (!isOption(words.at(i), longOption, shortOption))
            continue;
        found = true;
        if (value.isEmpty()) {
            if (i + 1 < words.size())
                words.removeAt(i + 1);
            words.removeAt(i);
        } else if (i + 1 < words.size()) {
            words[i + 1] = value;
        } else {
            words.append(value);
        }
    }
    if (!found && !value.isEmpty())
        words << longOption << value;
    return joinWords(words);
}

QString writeFlag(const QString& commandLine, const QString& longOption, const QString& shortOption, bool enabled)
{
    QStringList words = QProcess::splitCommand(commandLine);
    const bool present = std::any_of(words.cbegin(), words.cend(),
                                     [&](const QString& word) { return isOption(word, longOption, shortOption); });
    if (enabled && !present)
        words.append(longOption);
    else if (!enabled)
        words.removeIf([&](const QString& word) { return isOption(word, longOption, shortOption); });
    return joinWords(words);
}

QString masked(const QString& commandLine, const QStringList& extraSecretOptions)
{
    static const QStringList secretWords = {
        QStringLiteral("password"), QStringLiteral("passwd"), QStringLiteral("pwd"),       QStringLiteral("secret"),
        QStringLiteral("token"),    QStringLiteral("key"),    QStringLiteral("credential")};
    const auto isSecretOption = [&](const QString& option) {
        if (extraSecretOptions.contains(option))
            return true;
        qsizetype start = 0;
        while (start < option.size() && option.at(start) == QLatin1Char('-'))
            ++start;
        if (start == 0 || start == option.size())
            return false;
        const QString name = option.mid(start).toLower();
        return std::any_of(secretWords.cbegin(), secretWords.cend(),
                           [&](const QString& word) { return name.contains(word); });
    };
    QStringList shown;
    bool maskNext = false;
    for (const QString& word : QProcess::splitCommand(commandLine)) {
        if (maskNext) {
            shown.append(QStringLiteral("****"));
            maskNext = false;
            continue;
        }
        const qsizetype equal = word.indexOf(QLatin1Char('='));
        const QString option = equal < 0 ? word : word.left(equal);
        if (isSecretOption(option)) {
            if (equal >= 0) {
                shown.append(option + QStringLiteral("=****"));
                continue;
            }
            maskNext = true;
        }
        shown.append(word);
    }
    return joinWords(shown);
}

void followCommandLine(SystemViewInternalAgentConfig* config)
{
    if (EncounteredAgentInfo* agentInfo = config->agentInfo())
        QObject::connect(agentInfo, &EncounteredAgentInfo::commandLineChanged, config,
                         &SystemViewInternalAgentConfig::load);
}

} // namespace AgentOptions

namespace TopicPairs {

QString firstFree(const QString& fromName, const QSet<QString>& used)
{
    if (!used.contains(fromName))
        return fromName;
    // The numbers taken after "fromName_", gathered in one pass: no name is formatted per try.
    // The first free one is at most used.size() + 1.
    const qsizetype prefixLength = fromName.size() + 1;
    std::vector<bool> taken(size_t(used.size()) + 2, false);
    for (const QString& name : used) {
        if (name.size() <= prefixLength || name.at(prefixLength - 1) != QLatin1Char('_') || !name.startsWith(fromName))
            continue;
        const QStringView digits = QStringView(name).mid(prefixLength);
        // Only the plain form of a number is the name that number gives ("x_01" is not "x_1").
        if (digits.size() > 18 || digits.front() == QLatin1Char('0'))
            continue;
        qint64 number = 0;
        bool plain = true;
        for (const QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                plain = false;
                break;
            }
            number = number * 10 + (c.unicode() - '0');
        }
        if (plain && number < qint64(taken.size()))
            taken[size_t(number)] = true;
    }
    size_t number = 1;
    while (taken[number])
        ++number;
    return QStringLiteral("%1_%2").arg(fromName).arg(number);
}

void rename(SystemViewClassInstance* instance, SystemViewIO* output, const QString& name, const QString& undoText)
{
    if (!instance || !output || name.isEmpty() || name == output->name())
        return;
    SystemViewIO* input = instance->getAgentIO(IOType::INPUT, output->name());
    if (instance->agentIsRunning()) {
        if (input)
            input->setname(name);
        output->setname(name);
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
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
    omb_service_call(agentName.toUtf8().constData(), service, &list, nullptr);
}

} // namespace TopicPairs

ShippedAgentClassPlugin::ShippedAgentClassPlugin(QObject* parent)
    : ArbeloSystemViewClassPluginAttachedToArbelo(parent)
{
}

ShippedAgentClassPlugin::~ShippedAgentClassPlugin()
{
    disconnect(_classDestroyed);
    delete _class;
}

QString ShippedAgentClassPlugin::shippedAgentPath(const QString& agentName)
{
    const QString found = ArbeloUtils::getArbeloInternalExePath(agentName);
    if (!found.isEmpty() || QCoreApplication::instance() == nullptr)
        return found;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../agents/%1/%1").arg(agentName));
}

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
    // No item of its own: a view draws its instances with the framework's item of class instances.
    setpaletteUrl(QUrl(QStringLiteral("qrc:/qml/%1/%1SystemViewPalette.qml").arg(member.folder)));
    _setUpExecutable(member.agent, member.checkProgram);
    _setUpClass(member.classUuid, member.classJson, member.classIcon);
}

void ShippedAgentClassPlugin::_setUpExecutable(const QString& agentName, bool checkPresence)
{
    _agentPath = shippedAgentPath(agentName);
    _defaultExecutablePath = _agentPath;
    if (checkPresence && !QFile::exists(_agentPath))
        settoolbarWarning(QStringLiteral("%1 is missing").arg(_agentPath));
}

void ShippedAgentClassPlugin::_setUpClass(const QString& classUuid, const QString& jsonFilePath,
                                          SystemDocumentIcon::Value icon)
{
    _class = Library::createClassFromJson(classUuid, jsonFilePath);
    Q_ASSERT_X(_class, "ShippedAgentClassPlugin", "the shipped class JSON must load");
    if (!_class)
        return;
    _classDestroyed = connect(_class, &QObject::destroyed, this, [this] {
        qWarning() << "Something went wrong: class has been deleted outside our plugin";
        _class = nullptr;
    });
    if (_class->icon() != icon) {
        _class->seticon(icon);
    }
    _configureClass(_class);
}
