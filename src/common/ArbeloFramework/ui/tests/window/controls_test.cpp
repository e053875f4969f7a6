// The kit's QML controls, used as a person uses them: real windows on a private X server, mouse
// and keyboard events, results read from the items and from grabbed images.
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/private/qqmlmetatype_p.h>

#include "ZkQuickTestSupport.h"
#include "ui/uimodule.h"
#include "ui_window_test_support.h"

namespace {

// A window made from QML on an engine of its own that has every extension, after the kit's
// fonts (a font added while text items exist may crash Qt 6.4's FreeType engine).
struct KitWindow
{
    explicit KitWindow(const QByteArray& body, const char* name = "kit_window.qml")
    {
        UiTest::registeredEngine();
        ArbeloFramework::instance()->extendQmlEngine(&engine);
        QQmlComponent fonts(&engine);
        fonts.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0\nQtObject { Component.onCompleted: { "
                      "ArbeloTheme.load(); ArbeloFont.load(); OmbarbeloFont.load(); OmbsystemFont.load(); OmbtoolsFont.load(); "
                      "ArbeloUISketchFontLoaders.load() } }",
                      QUrl("file:///kit_fonts.qml"));
        fontsObject.reset(fonts.create());
        EXPECT_TRUE(fontsObject) << fonts.errorString().toStdString();
        QCoreApplication::processEvents();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport RuvideviArbelo 1.0\nimport RuvideviArbelo.UI 1.0\n"
                          "import Arbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0 as S\n"
                              + body,
                          QUrl(QStringLiteral("file:///") + QLatin1String(name)));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            window->requestActivate();
            EXPECT_TRUE(QTest::qWaitFor([this] { return window->isActive(); }, 1000));
        }
    }
    ~KitWindow()
    {
        window.reset();
        fontsObject.reset();
    }
    template <typename T = QQuickItem>
    T* find(const char* objectName) const
    {
        return window ? window->findChild<T*>(QLatin1String(objectName)) : nullptr;
    }
    QPoint centerOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> fontsObject;
    std::unique_ptr<QQuickWindow> window;
};

QStringList warningsOf(const ZkLogCapture& log)
{
    QStringList warnings;
    for (const ZkLogCapture::Entry& entry : log.entries())
        if (entry.type != QtDebugMsg && entry.type != QtInfoMsg)
            warnings.append(entry.text);
    return warnings;
}

} // namespace

// Every control of the kit is registered from a file compiled at build time, and loads with its
// defaults in a window without a warning.
TEST(UiControls, EveryControlLoadsWithoutWarning)
{
    ZkLogCapture log;
    KitWindow kit(R"(Window {
    width: 900; height: 700; color: ArbeloTheme.inspectorBackground
    property var failures: []
    property int made: 0
    // What a control needs from its user.
    readonly property var required: ({ DraggableListItem: "index: 0", ScrollNDragListItem: "index: 0" })
    function make(uri, name) {
        try {
            const object = Qt.createQmlObject("import QtQuick\nimport " + uri + " 1.0 as M\nM." + name + " {" + (required[name] || "") + "}",
                                              flow, name);
            if (object) made++;
            else failures.push(name);
        } catch (error) {
            failures.push(name + ": " + error.qmlErrors.map(e => e.message).join("; "));
        }
    }
    Flow { id: flow; objectName: "flow"; anchors.fill: parent; spacing: 4 }
})",
                  "every_control.qml");
    ASSERT_TRUE(kit.window);
    int expected = 0;
    for (const UIModule::QmlControl& control : UIModule::qmlControls()) {
        const QString folder = QString::fromLatin1(control.uri).replace(QLatin1Char('.'), QLatin1Char('/'));
        const QString file = QStringLiteral(":/qml/") + folder + QLatin1Char('/') + QLatin1String(control.name) + QStringLiteral(".qml");
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        QQmlMetaType::CachedUnitLookupError status;
        EXPECT_TRUE(QQmlMetaType::findCachedCompilationUnit(QUrl(QStringLiteral("qrc") + file), &status)) << file.toStdString();
        QMetaObject::invokeMethod(kit.window.get(), "make", Q_ARG(QVariant, QString::fromLatin1(control.uri)),
                                  Q_ARG(QVariant, QString::fromLatin1(control.name)));
        ++expected;
    }
    QTest::qWait(200);
    EXPECT_EQ(kit.window->property("made").toInt(), expected);
    EXPECT_EQ(kit.window->property("failures").toStringList().join(QLatin1Char('\n')).toStdString(), "");
    UiTest::saveScreenshot(kit.window->grabWindow(), "ui_every_control");
    const QStringList warnings = warningsOf(log);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}
