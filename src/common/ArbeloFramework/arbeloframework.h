#pragma once

#include <QElapsedTimer>
#include <QString>
#include <Qt>

#include <functional>
#include <vector>

#include "abstractmodule.h"
#include "applicationtimecounters.h"

class QQmlEngine;

// The entry point through which the editor application drives the framework: owns the modules
// in their fixed order, registers the framework's QML types, and hands every life-cycle event of
// the application to the modules after reporting it to usage analytics. GUI thread.
class ArbeloFramework
{
public:
    static ArbeloFramework* instance();

    // Registers the toolkit, the framework-wide types, then each module's engine extensions and
    // types, on the application's main engine; once per process, before any QML is loaded.
    void init(QQmlEngine* engine);
    // Applies the modules' engine extensions to a further engine (registration is process-wide).
    void extendQmlEngine(QQmlEngine* engine);

    void onApplicationStarted();
    void onApplicationAboutToQuit();
    // The crash and kill hooks run outside any signal handler: on the GUI thread, or on the crash
    // handling's own thread when the GUI thread crashed (see CrashSignalHandler).
    void onApplicationCrashed();
    void onApplicationKilled();
    void onSystemSleep();
    void onSystemWake();
    void onApplicationStateChanged(Qt::ApplicationState state);

    const std::vector<AbstractModule*>& modules() const { return _modules; }
    const ApplicationTimeCounters& timeCounters() const { return _counters; }

    // A framework over the given modules (taken over) and clock, for tests; the process's own
    // framework is instance().
    using Clock = std::function<qint64()>;
    ArbeloFramework(std::vector<AbstractModule*> modules, Clock clock);
    ~ArbeloFramework();
    ArbeloFramework(const ArbeloFramework&) = delete;
    ArbeloFramework& operator=(const ArbeloFramework&) = delete;

private:
    ArbeloFramework();
    void _registerExtraQmlTypes();
    void _trackCumulativeApplicationActiveTime();
    void _trackElapsed(const QString& action);
    // Quit, crash and kill: accumulated time, the event, then the modules' operation.
    void _onApplicationEnding(const QString& action, void (AbstractModule::*operation)());
    qint64 _now() const { return _clock(); }
    template <typename Operation>
    void _forEachModule(Operation operation);

    std::vector<AbstractModule*> _modules;
    Clock _clock;
    ApplicationTimeCounters _counters;
};
