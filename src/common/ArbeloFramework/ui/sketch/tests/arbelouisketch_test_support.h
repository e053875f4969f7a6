// Helpers of the design-generated components' tests: one registration of the Sketch runtime and
// of the module per process, and QML created from text with every error and warning collected
// (the runtime's own test helpers, sketch_test_support.h, underneath).
#pragma once

#include "sketch_test_support.h"
#include "ui/sketch/arbelouisketchqml.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>
#include <memory>

namespace ArbeloUISketchTest {

inline void registerOnce()
{
    static const bool done = [] {
        registerSketchOnce();
        ArbeloUISketchQml::registerTypes();
        return true;
    }();
    (void)done;
}

// Collects the warnings printed while it lives (the Sketch runtime's tests' capture).
using WarningCapture = SketchWarningCapture;

inline const QByteArray kImports = "import QtQuick\nimport QtQuick.Controls\nimport ZkSketchQuick 1.0\n"
                                   "import ZkSketchQuick.Controls 1.0\nimport Arbelo.UI.Sketch 1.0\n";

// Creates `body` after the usual imports in `engine`; appends errors and warnings to `problems`.
inline std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& body, QStringList& problems)
{
    registerOnce();
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [&problems](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            problems << e.toString();
    });
    WarningCapture warnings;
    QQmlComponent component(&engine);
    component.setData(kImports + body, QUrl(QStringLiteral("file:///arbelouisketch_test.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        problems << component.errorString();
    QCoreApplication::processEvents();
    problems << warnings.messages();
    return object;
}

} // namespace ArbeloUISketchTest
