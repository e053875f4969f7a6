#pragma once

// What the UI kit's window tests share: QML files written into a temporary folder, the framework's
// QML types registered once, and screenshots kept for a person to look at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "ui_test_support.h"

namespace UiTest {

// QML files of one test, in a folder of their own.
struct QmlFiles
{
    QUrl write(const QString& name, const QByteArray& qml)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(qml);
        return QUrl::fromLocalFile(file.fileName());
    }
    QTemporaryDir dir;
};

// Keeps a screenshot under $UI_TEST_SCREENSHOTS (default: the system's temporary folder).
inline QString saveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("UI_TEST_SCREENSHOTS", QDir::tempPath());
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// An engine with every extension, after the kit's fonts (as the editor loads them at start-up: a
// font added while text items exist may crash Qt 6.4's FreeType engine). Keep the returned object
// as long as the engine.
inline std::unique_ptr<QObject> prepareKitEngine(QQmlEngine& engine)
{
    registeredEngine();
    ArbeloFramework::instance()->extendQmlEngine(&engine);
    QQmlComponent fonts(&engine);
    fonts.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0\nQtObject { Component.onCompleted: { "
                  "ArbeloTheme.load(); ArbeloFont.load(); OmbarbeloFont.load(); OmbsystemFont.load(); OmbtoolsFont.load(); "
                  "ArbeloUISketchFontLoaders.load() } }",
                  QUrl("file:///kit_fonts.qml"));
    std::unique_ptr<QObject> loaded(fonts.create());
    EXPECT_TRUE(loaded) << fonts.errorString().toStdString();
    QCoreApplication::processEvents();
    return loaded;
}

} // namespace UiTest
