#pragma once

class QQmlEngine;

// Entry point of the toolkit: registers its QML types under "ZkQuick" 1.0 and prepares QML
// engines for it. The host calls init() once, with its main engine, before loading any QML
// that imports the toolkit; every further engine only gets initializeEngine().
class ZkQuick
{
public:
    // registerTypes(), then initializeEngine(engine).
    static void init(QQmlEngine* engine);
    // Registers every toolkit type with the QML type system, once per process, from the thread
    // that owns the engines.
    static void registerTypes();
    // Installs the toolkit's engine extensions on `engine`, which must not be null.
    static void initializeEngine(QQmlEngine* engine);
    // The toolkit's QML files register themselves with the library; nothing to do.
    static void initResources();
};
