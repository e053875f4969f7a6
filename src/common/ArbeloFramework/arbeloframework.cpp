/*
 * Drives a fixed list of modules through QML setup and the application's life cycle. init prepares
 * the main engine and registers the toolkit, the framework-wide types and the modules' types,
 * while extendQmlEngine gives a further engine just the network factory and the modules'
 * extensions. Life-cycle hooks first update the time counters, send an analytics event or both,
 * then pass the call to the modules in list order. The counters read 0 until onApplicationStarted
 * has run, so the times reported by the other hooks depend on it coming first.
 */
#include "arbeloframework.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QQmlEngine>
#include <QtDebug>
#include <QtQml>

#include <git2.h>

#include "ZkQuick.h"
#include "ZkSketchQuick.h"

#include "document/documentmodule.h"
#include "document/system/script.h"
#include "dragndrop/dragndropmodule.h"
#include "eventstimeline/eventstimelinemodule.h"
#include "library/librarymodule.h"
#include "logs/logsmodule.h"
#include "plugins/pluginsmodule.h"
#include "snippets/snippetsmodule.h"
#include "systemview/systemviewmodule.h"
#include "ui/uimodule.h"
#include "global/analytics.h"
#include "global/arbeloenums.h"
#include "global/arbeloutils.h"
#include "global/crashtoken.h"
#include "global/host.h"
#include "global/ioenums.h"
#include "global/networkconfiguration.h"
#include "global/outsideresources.h"
#include "global/ruvideviinterface.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/undoredo.h"
#include "visure/sysmlv2.h"
#include "visure/visure.h"
#include "visure/visureproject.h"

namespace {

const char* const QML_URI = "RuvideviArbelo";
// The reason QML gives when a document tries to create one of the types registered as uncreatable
// below.
const QString INTERNAL_CLASS = QStringLiteral("Internal class");

// The framework's modules, in the order of their registration and of every fan-out. A module
// joins the framework by adding its line here, at its place in that order: document, drag and
// drop, events timeline, library, logs, plug-ins, snippets, system view, user interface.
std::vector<AbstractModule*> createFrameworkModules()
{
    // The framework that receives this list owns the objects and deletes them in its destructor.
    return {
        new DocumentModule(),
        new DragNDropModule(),
        new EventsTimelineModule(),
        new LibraryModule(),
        new LogsModule(),
        new PluginsModule(),
        new SnippetsModule(),
        new SystemViewModule(),
        new UIModule(),
    };
}

qint64 monotonicMilliseconds()
{
    // The timer starts on the first call, which therefore returns about 0. The counters use only
    // differences between readings, so the origin does not matter.
    static QElapsedTimer s_clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return s_clock.elapsed();
}

template <typename T>
void registerSingleton(const char* name)
{
    // T must have a static qmlSingleton function that fits QML's provider callback. Registration
    // only stores its address; an engine calls it when QML first uses the singleton.
    qmlRegisterSingletonType<T>(QML_URI, 1, 0, name, &T::qmlSingleton);
}

} // namespace

ArbeloFramework* ArbeloFramework::instance()
{
    static ArbeloFramework s_instance;
    return &s_instance;
}

// Delegates to the constructor the tests use, so both kinds of framework share one setup and
// differ only in modules and clock.
ArbeloFramework::ArbeloFramework()
    : ArbeloFramework(createFrameworkModules(), &monotonicMilliseconds)
{
}

ArbeloFramework::ArbeloFramework(std::vector<AbstractModule*> modules, Clock clock)
    : _modules(std::move(modules))
    , _clock(std::move(clock))
{
    // libgit2 counts its initialisations, and the destructor gives this one back. A second
    // framework in the process can thus come and go without closing the library for the first.
    git_libgit2_init();
}

ArbeloFramework::~ArbeloFramework()
{
    // The modules are deleted before libgit2 is shut down, so the library is still open while
    // their destructors run.
    for (AbstractModule* module : _modules)
        delete module;
    _modules.clear();
    git_libgit2_shutdown();
}

template <typename Operation>
void ArbeloFramework::_forEachModule(Operation operation)
{
    for (AbstractModule* module : _modules) {
        // Null entries in the list are skipped here, and deleting them in the destructor does
        // nothing, so a list may contain them.
        if (module != nullptr)
            operation(module);
    }
}

void ArbeloFramework::init(QQmlEngine* engine)
{
    // (A programming error, which stops the process in every build: nothing could be registered.)
    if (engine == nullptr)
        qt_assert("engine", __FILE__, __LINE__);
    // Nothing a document names is fetched by the engine: its network access goes through the
    // factory before anything loads.
    LocalOnlyNetworkAccessManagerFactory::install(engine);
    // The toolkit first (its types once per process, its extensions on this engine), then the
    // Sketch style runtime's types.
    static bool s_toolkitRegistered = false;
    // The flag belongs to the process, not to this object: an init on another framework or engine
    // takes the else branch, which sets up the engine without registering the toolkit's types
    // again.
    if (!s_toolkitRegistered) {
        s_toolkitRegistered = true;
        ZkQuick::init(engine);
        ZkSketchQuick::registerTypes(true);
    } else {
        ZkQuick::initializeEngine(engine);
    }
    _registerExtraQmlTypes();
    // Each module extends the engine and registers its types before the next one begins, so a
    // module can rely on those earlier in the list but not on later ones.
    _forEachModule([engine](AbstractModule* module) {
        module->extendQmlEngine(engine);
        module->registerQmlTypes();
    });
}

void ArbeloFramework::extendQmlEngine(QQmlEngine* engine)
{
    // Needed again here because the factory is set per engine; the one installed by init does not
    // cover this engine. It goes in before the modules touch the engine.
    LocalOnlyNetworkAccessManagerFactory::install(engine);
    _forEachModule([engine](AbstractModule* module) { module->extendQmlEngine(engine); });
}

void ArbeloFramework::_registerExtraQmlTypes()
{
    // Shared by all frameworks in the process, since QML type registration is process-wide too.
    static bool s_registered = false;
    if (s_registered)
        return;
    s_registered = true;

    // QJsonObject is a value type that QML converts to a JavaScript object by itself; its name
    // is reserved so that declaring one in QML fails with the reason below.
    qmlRegisterTypeNotAvailable(QML_URI, 1, 0, "QJsonObject", QStringLiteral("Qt internal class"));
    registerSingleton<ApplicationStartBehavior>("ApplicationStartBehavior");
    registerSingleton<ApplicationTheme>("ApplicationTheme");
    registerSingleton<ElectionResult>("ElectionResult");
    registerSingleton<IOConstraintType>("IOConstraintType");
    registerSingleton<IOType>("IOType");
    registerSingleton<IOValueType>("IOValueType");
    registerSingleton<SystemDocumentColor>("SystemDocumentColor");
    registerSingleton<SystemDocumentColorUsage>("SystemDocumentColorUsage");
    registerSingleton<SystemDocumentIcon>("SystemDocumentIcon");
    registerSingleton<SystemViewParentGroupFilter>("SystemViewParentGroupFilter");
    registerSingleton<Analytics>("Analytics");
    registerSingleton<ArbeloUtils>("ArbeloUtils");
    qmlRegisterUncreatableType<CrashToken::CrashReport>(QML_URI, 1, 0, "CrashReport", INTERNAL_CLASS);
    registerSingleton<ReservedExtensions>("ReservedExtensions");
    registerSingleton<PackageScriptType>("PackageScriptType");
    qmlRegisterUncreatableType<Host>(QML_URI, 1, 0, "Host", INTERNAL_CLASS);
    registerSingleton<RuvideviInterface>("RuvideviInterface");
    registerSingleton<NetworkConfiguration>("NetworkConfiguration");
    qmlRegisterUncreatableType<Peer>(QML_URI, 1, 0, "Peer", INTERNAL_CLASS);
    registerSingleton<SysMLV2>("SysMLV2");
    registerSingleton<UndoRedo>("UndoRedo");
    registerSingleton<Visure>("Visure");
    qmlRegisterUncreatableType<VisureProject>(QML_URI, 1, 0, "VisureProject", INTERNAL_CLASS);
}

void ArbeloFramework::onApplicationStarted()
{
    // Started before the event and the modules' hooks, so a module that reads timeCounters() in
    // its hook finds the count running.
    _counters.start(_now());
    Analytics::instance()->trackEvent(Analytics::GENERAL_CATEGORY, QStringLiteral("applicationStarted"), QString(), 0);
    _forEachModule([](AbstractModule* module) { module->onApplicationStarted(); });
}

void ArbeloFramework::_trackCumulativeApplicationActiveTime()
{
    // Brings the total up to the present before it is sent. With the last change at 20000 ms and
    // 65500 ms now, 45500 ms are added first; a total of 45500 ms is then reported as 45 seconds.
    _counters.trackCumulative(_now());
    Analytics::instance()->trackEvent(Analytics::GENERAL_CATEGORY, QStringLiteral("applicationActive"),
                                      QStringLiteral("cumulative time"), _counters.cumulativeActiveSeconds());
}

void ArbeloFramework::_trackElapsed(const QString& action)
{
    Analytics::instance()->trackEvent(Analytics::GENERAL_CATEGORY, action, QStringLiteral("elapsed"),
                                      _counters.elapsedSeconds(_now()));
}

void ArbeloFramework::_onApplicationEnding(const QString& action, void (AbstractModule::*operation)())
{
    _trackCumulativeApplicationActiveTime();
    _trackElapsed(action);
    // The call through the member pointer is still virtual, so passing
    // &AbstractModule::onApplicationKilled reaches each module's own override.
    _forEachModule([operation](AbstractModule* module) { (module->*operation)(); });
}

void ArbeloFramework::onApplicationAboutToQuit()
{
    _onApplicationEnding(QStringLiteral("applicationAboutToQuit"), &AbstractModule::onApplicationAboutToQuit);
}

void ArbeloFramework::onApplicationCrashed()
{
    _onApplicationEnding(QStringLiteral("applicationCrashed"), &AbstractModule::onApplicationCrashed);
}

void ArbeloFramework::onApplicationKilled()
{
    _onApplicationEnding(QStringLiteral("applicationKilled"), &AbstractModule::onApplicationKilled);
}

void ArbeloFramework::onSystemSleep()
{
    // The event goes out before the heartbeat is stopped, and the modules hear of the sleep last.
    _trackElapsed(QStringLiteral("systemSleep"));
    Analytics::instance()->stopHeartbeat();
    _forEachModule([](AbstractModule* module) { module->onSystemSleep(); });
}

void ArbeloFramework::onSystemWake()
{
    _trackElapsed(QStringLiteral("systemWake"));
    _forEachModule([](AbstractModule* module) { module->onSystemWake(); });
}

void ArbeloFramework::onApplicationStateChanged(Qt::ApplicationState state)
{
    // The counters take the change first, so the modules' hooks see the total with the period just
    // ended already accounted for.
    _counters.onStateChanged(state, _now());
    _forEachModule([state](AbstractModule* module) { module->onApplicationStateChanged(state); });
}
