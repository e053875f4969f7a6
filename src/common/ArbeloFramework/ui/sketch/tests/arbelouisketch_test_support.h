// Helpers of the design-generated components' tests: one registration of the Sketch runtime and
// of the module per process, and QML created from text with every error and warning collected.
#pragma once

#include "ZkSketchQuick.h"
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
        ZkSketchQuick::registerTypes(true);
        ArbeloUISketchQml::registerTypes();
        return true;
    }();
    (void)done;
}

// Collects the warnings printed while it lives.
class WarningCapture
{
public:
    WarningCapture()
    {
        s_messages.clear();
        _previous = qInstallMessageHandler(&WarningCapture::handle);
    }
    ~WarningCapture() { qInstallMessageHandler(_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_messages << message;
    }
    static inline QStringList s_messages;
    QtMessageHandler _previous;
};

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
