#pragma once

// Real windows of the window tests: a QML window made and shown until the window system exposes
// it, and the scene most tests use, a `Window { id: win }` around the test's own QML.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The window that `qml` makes (its root item is a Window), once exposed; null, with a failure, when
// the QML makes no window. `file` names the QML in messages.
inline std::unique_ptr<QQuickWindow> zkShowWindow(QQmlEngine& engine, const QByteArray& qml, const char* file)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("file:///") + QString::fromLatin1(file)));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    EXPECT_TRUE(window) << component.errorString().toStdString();
    if (window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    return window;
}

// A visible `Window { id: win }` of the given size holding `body`, with QtQuick and ZkQuick
// imported (and `imports` after them).
struct ZkWindowScene
{
    // What a body needs for `win.note(text)`, whose notes takeLog() returns.
    static constexpr const char* kNotes = "property var log: []\nfunction note(t) { log.push(t) }\n";

    ZkWindowScene(const char* file, int width, int height, const QByteArray& body, const QByteArray& imports = {})
    {
        window = zkShowWindow(engine,
                              "import QtQuick\nimport ZkQuick\n" + imports + "Window { id: win; width: " + QByteArray::number(width)
                                  + "; height: " + QByteArray::number(height) + "; visible: true\n" + body + "\n}",
                              file);
    }

    // The value of `js` in the window's context, after which the events it posted are delivered;
    // an error in `js` fails the test.
    QVariant eval(const char* js)
    {
        QQmlExpression expression(qmlContext(window.get()), window.get(), QString::fromUtf8(js));
        const QVariant value = expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << js << ": " << expression.error().toString().toStdString();
        QCoreApplication::processEvents();
        return value;
    }

    // The notes since the last call, once the pending events are delivered.
    QStringList takeLog()
    {
        QCoreApplication::processEvents();
        QStringList entries = window->property("log").toStringList();
        window->setProperty("log", QVariantList());
        return entries;
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};
