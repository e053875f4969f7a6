/*
 * Supplies the shared behaviour of the plug-ins that put instances into the system view: classes,
 * tools, group tools and agents the editor starts itself. Class plug-ins keep no identity of their
 * own but read it from their Class object, which decides the drag key as well. The public
 * createController methods check their input and leave the creation to the subclass's
 * _createController, while opened URLs are passed on to the controller of the instance concerned.
 */
#include "plugins/basearbelosystemviewplugin.h"

#include <QCommandLineParser>
#include <QJSEngine>
#include <QProcess>
#include <QtDebug>

#include "document/system/class.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewclassinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/arbeloutils.h"
#include "global/networkconfiguration.h"
#include "plugins/arbelosystemviewclasspluginattachedtoarbelo.h"
#include "systemview/systemviewmanager.h"

BaseArbeloSystemViewPlugin::BaseArbeloSystemViewPlugin(QObject* parent)
    : QObject(parent)
{
    // Keeps the QML engine from deleting a plug-in that reaches QML without a parent.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// Here the field name is derived too: toolbarIcon stands for _toolbarIcon, settoolbarIcon and
// toolbarIconChanged, so all three must exist under exactly these names.
#define ARBELO_SYSTEMVIEW_PLUGIN_SETTER(Name, Type)                                                          \
    void BaseArbeloSystemViewPlugin::set##Name(Type value)                                                   \
    {                                                                                                        \
        if (_##Name != value) {                                                                              \
            _##Name = value;                                                                                 \
            Q_EMIT Name##Changed();                                                                          \
        }                                                                                                    \
    }

ARBELO_SYSTEMVIEW_PLUGIN_SETTER(isInToolbar, bool)
ARBELO_SYSTEMVIEW_PLUGIN_SETTER(toolbarGroup, unsigned int)
ARBELO_SYSTEMVIEW_PLUGIN_SETTER(toolbarIndexInGroup, int)
ARBELO_SYSTEMVIEW_PLUGIN_SETTER(toolbarIcon, const QUrl&)
ARBELO_SYSTEMVIEW_PLUGIN_SETTER(name, const QString&)
ARBELO_SYSTEMVIEW_PLUGIN_SETTER(toolbarWarning, const QString&)
ARBELO_SYSTEMVIEW_PLUGIN_SETTER(systemViewItemUrl, const QUrl&)
ARBELO_SYSTEMVIEW_PLUGIN_SETTER(paletteUrl, const QUrl&)
#undef ARBELO_SYSTEMVIEW_PLUGIN_SETTER

QStringList BaseArbeloSystemViewPlugin::dragKeys() const
{
    return {SystemViewManager::DRAGNDROP_KEY_BASIC_INSTANCE};
}

// Plug-ins refuse every URL unless they override this.
bool BaseArbeloSystemViewPlugin::canOpenUrl(const QUrl& url) const
{
    Q_UNUSED(url);
    return false;
}

// --- Class plug-ins ---------------------------------------------------------------------------

ArbeloSystemViewClassPlugin::ArbeloSystemViewClassPlugin(QObject* parent)
    : BaseArbeloSystemViewPlugin(parent)
{
    setcanOpenLibrary(true);
}

QStringList ArbeloSystemViewClassPlugin::dragKeys() const
{
    // The key follows the class's current default, so it can change while the plug-in exists, when
    // the class is switched between agent and non-agent.
    return {willCreateAgentInstance() ? SystemViewManager::DRAGNDROP_KEY_AGENT_INSTANCE
                                      : SystemViewManager::DRAGNDROP_KEY_BASIC_INSTANCE};
}

// The assertion stops debug builds when there is no class object. Release builds go on and answer
// false, and the other accessors below likewise fall back to false or an empty string.
bool ArbeloSystemViewClassPlugin::willCreateAgentInstance() const
{
    Class* object = classObject();
    Q_ASSERT(object);
    return object && object->instanceIsAgentByDefault();
}

bool ArbeloSystemViewClassPlugin::willCreatePureAgentInstance() const
{
    Class* object = classObject();
    Q_ASSERT(object);
    return object && object->instanceIsPureAgent();
}

QString ArbeloSystemViewClassPlugin::uuid() const
{
    Class* object = classObject();
    Q_ASSERT(object);
    return object ? object->uuid() : QString();
}

QString ArbeloSystemViewClassPlugin::className() const
{
    Class* object = classObject();
    Q_ASSERT(object);
    return object ? object->name() : QString();
}

QString ArbeloSystemViewClassPlugin::package() const
{
    Class* object = classObject();
    Q_ASSERT(object);
    return object ? object->package() : QString();
}

void ArbeloSystemViewClassPlugin::openUrls(SystemViewBaseInstance* instance, const QList<QUrl>& urls)
{
    Q_ASSERT(instance);
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    // A null instance also ends up here in release builds, since qobject_cast returns null for
    // null.
    if (!classInstance) {
        qWarning() << "Instance is not a class instance";
        return;
    }
    // An instance may have no controller; the URLs are then dropped without a message.
    if (SystemViewClassInstanceController* controller = classInstance->controller())
        controller->openUrls(urls);
}

// The result is handed on unchecked, unlike that of the tool plug-ins, so callers must be ready
// for null.
SystemViewClassInstanceController* ArbeloSystemViewClassPlugin::createController(SystemDocument* doc,
                                                                                  SystemViewClassInstance* instance)
{
    Q_ASSERT(instance);
    return _createController(doc, instance);
}

// --- Tool plug-ins ----------------------------------------------------------------------------

void ArbeloSystemViewToolPlugin::openUrls(SystemViewBaseInstance* instance, const QList<QUrl>& urls)
{
    Q_ASSERT(instance);
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    if (!tool) {
        // The name is read conditionally because instance can itself be null once assertions are
        // compiled out.
        qWarning() << "Instance is not a common tool" << instance << (instance ? instance->name() : QString());
        return;
    }
    if (SystemViewToolInstanceController* controller = tool->controller())
        controller->openUrls(urls);
}

SystemViewToolInstanceController* ArbeloSystemViewToolPlugin::createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    SystemViewToolInstanceController* controller = _createController(instance);
    // Checked in debug builds only; in a release build a null controller would reach the caller.
    Q_ASSERT_X(controller, Q_FUNC_INFO, "a tool plug-in must create a controller");
    return controller;
}

// Group tools ignore opened URLs altogether.
void ArbeloSystemViewGroupToolPlugin::openUrls(SystemViewBaseInstance* instance, const QList<QUrl>& urls)
{
    Q_UNUSED(instance);
    Q_UNUSED(urls);
}

SystemViewGroupToolInstanceController*
ArbeloSystemViewGroupToolPlugin::createController(SystemViewGroupToolInstance* instance)
{
    Q_ASSERT(instance);
    SystemViewGroupToolInstanceController* controller = _createController(instance);
    Q_ASSERT_X(controller, Q_FUNC_INFO, "a group-tool plug-in must create a controller");
    return controller;
}

// --- Class plug-ins of agents the editor starts -------------------------------------------------

ArbeloSystemViewClassPluginAttachedToArbelo::ArbeloSystemViewClassPluginAttachedToArbelo(QObject* parent)
    : ArbeloSystemViewClassPlugin(parent)
{
    setcanOpenLibrary(true);
    setcanOpenPalette(true);
}

QString ArbeloSystemViewClassPluginAttachedToArbelo::getDefaultExecutablePath() const
{
    // An empty path stays empty instead of becoming a pair of quotes, so callers can test for a
    // missing executable with isEmpty().
    return _defaultExecutablePath.isEmpty() ? QString() : ArbeloUtils::ensureIsInQuotes(_defaultExecutablePath);
}

// Compares the program first and then the port. With the executable /opt/my agent and the editor
// on port 5670, the line "/opt/my agent" --port 5670 matches, while the same line with --port 5671
// does not.
bool ArbeloSystemViewClassPluginAttachedToArbelo::commandLineMatchesWithDefaultCommandLine(
    const QString& commandLine) const
{
    const QString expected = getDefaultExecutablePath();
    if (expected.isEmpty() || commandLine.isEmpty())
        return false;
    // Splitting respects quotes and removes them, so a quoted path with spaces stays one argument.
    const QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return false;
    // The quotes are put back so that both sides have the same form. The comparison is on exact
    // text: another spelling of the same path, such as a relative one or one in different case,
    // does not match.
    const QString program = arguments.first().isEmpty() ? QString() : ArbeloUtils::ensureIsInQuotes(arguments.first());
    if (program.isEmpty() || program != expected)
        return false;
    QCommandLineParser parser;
    const QCommandLineOption portOption(QStringList{QStringLiteral("p"), QStringLiteral("port")}, QString(),
                                        QStringLiteral("number"));
    parser.addOption(portOption);
    // parse() only records problems, whereas process() would end the editor on an option it does
    // not know. Other arguments of the agent therefore do no harm, and the first argument is
    // skipped as the program name.
    parser.parse(arguments);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok, 10);
    // A missing or unreadable port, as in --port abc, counts as 0 and so matches only if the
    // current port is 0 too. If the option is repeated, the last value counts.
    return (ok ? port : 0U) == NetworkConfiguration::instance()->currentPort();
}

void ArbeloSystemViewClassPluginAttachedToArbelo::_configureClass(Class* classObject)
{
    Q_ASSERT(classObject);
    if (!classObject)
        return;
    classObject->setinstanceIsAgentByDefault(true);
    // Locks the default set just above, so that a single instance cannot be switched back to a
    // non-agent.
    classObject->setinstanceCanChangeIsAgent(false);
    classObject->setinstanceCanHaveChildren(false);
}
