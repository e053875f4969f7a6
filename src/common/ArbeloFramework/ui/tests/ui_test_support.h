#pragma once

// What the UI kit's headless tests share: one engine on which the framework registered its QML
// types (registration is process-wide, once).
#include <QQmlEngine>

#include "arbeloframework.h"

namespace UiTest {

inline QQmlEngine& registeredEngine()
{
    static QQmlEngine* const engine = [] {
        auto* e = new QQmlEngine;
        ArbeloFramework::instance()->init(e);
        return e;
    }();
    return *engine;
}

} // namespace UiTest
