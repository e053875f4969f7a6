#pragma once

#include <Qt>

class QQmlEngine;
class QUrl;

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
    // Called outside any signal handler, on the GUI thread or, when the GUI thread crashed, on the
    // crash handling's own thread (see CrashSignalHandler).
    virtual void onApplicationCrashed() {}
    virtual void onApplicationKilled() {}
    virtual void onSystemSleep() {}
    virtual void onSystemWake() {}
    virtual void onApplicationStateChanged(Qt::ApplicationState state) { Q_UNUSED(state) }

    // Registers a QML file of the framework's resources ("qrc:" URL) as the type (or singleton)
    // `name` of the module `uri` 1.0. A file missing from the resources is a build fault: it is
    // reported at once, as a critical message naming the file and the type, and the type is
    // registered all the same, so that every use of it fails with QML's own error.
    static void registerQmlFile(const QUrl& url, const char* uri, const char* name, bool singleton = false);
};
