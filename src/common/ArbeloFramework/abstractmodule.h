#pragma once

#include <Qt>

class QQmlEngine;

// One module of the framework: a stateless object that extends QML engines, registers its QML
// types once per process, and reacts to the application's life-cycle events. The real work
// happens in the singletons of the module's own code.
class AbstractModule
{
public:
    virtual ~AbstractModule() {}

    // Engine-local extensions (image providers and the like) of one engine.
    virtual void extendQmlEngine(QQmlEngine* engine) { Q_UNUSED(engine) }
    // The module's QML types, once per process.
    virtual void registerQmlTypes() = 0;

    virtual void onApplicationStarted() {}
    virtual void onApplicationAboutToQuit() {}
    // Called from the GUI thread when a crash is being handled there (see CrashSignalHandler).
    virtual void onApplicationCrashed() {}
    virtual void onApplicationKilled() {}
    virtual void onSystemSleep() {}
    virtual void onSystemWake() {}
    virtual void onApplicationStateChanged(Qt::ApplicationState state) { Q_UNUSED(state) }
};
