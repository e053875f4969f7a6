#pragma once

// What the UI kit's headless tests share: one engine on which the framework registered its QML
// types (registration is process-wide, once).
#include <QCoreApplication>
#include <QQmlEngine>

#include "arbeloframework.h"

namespace UiTest {

inline QQmlEngine& registeredEngine()
{
    static QQmlEngine* engine = nullptr;
    if (engine == nullptr) {
        engine = new QQmlEngine;
        ArbeloFramework::instance()->init(engine);
        // Gone before the application: its fonts and images must not outlive the font engines.
        qAddPostRoutine([] {
            delete engine;
            engine = nullptr;
        });
    }
    return *engine;
}

} // namespace UiTest
