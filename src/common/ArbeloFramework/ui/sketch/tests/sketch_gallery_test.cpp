// Every component of "Arbelo.UI.Sketch" in one window, drawn by the OpenGL scene graph: created
// without an error or a warning, and visibly drawn (the screenshot is kept for a look).
#include "arbelouisketch_test_support.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace ArbeloUISketchTest;

namespace {

// The components that are popups (not items): declared in the gallery without a place in its flow.
const QSet<QString> kPopups = {
    QStringLiteral("PopupBase"), QStringLiteral("PopupMessage"), QStringLiteral("PopupInformativeMessage"),
    QStringLiteral("PopupDetailedMessage"), QStringLiteral("UIElementsError"), QStringLiteral("UIElementsErrorRight"),
    QStringLiteral("MenuMenu"), QStringLiteral("MenuDark")};

// Builds the QML source as text. An ordinary component lands inside the Flow, a popup beside it as
// a direct child of the root Item. For example, MenuDark becomes M.MenuDark { objectName:
// "gallery_MenuDark" }; the test finds components again by that gallery_ prefix, so both sides
// must change together.
QByteArray galleryQml(const QStringList& components)
{
    QByteArray items;
    QByteArray popups;
    for (const QString& name : components) {
        if (kPopups.contains(name))
            popups += "    M." + name.toLatin1() + " { objectName: \"gallery_" + name.toLatin1() + "\" }\n";
        else
            items += "        M." + name.toLatin1() + " { objectName: \"gallery_" + name.toLatin1() + "\" }\n";
    }
    // The Rectangle comes before the Flow because siblings with equal z are painted in declaration
    // order; after it, it would cover the components.
    return "import Arbelo.UI.Sketch 1.0 as M\nItem {\n    width: 1280; height: 960\n"
           "    Component.onCompleted: M.ArbeloUISketchFontLoaders.load()\n"
           "    Rectangle { anchors.fill: parent; color: \"#8a8d94\" }\n"
           "    Flow {\n        anchors.fill: parent; anchors.margins: 8; spacing: 8\n"
           + items + "    }\n" + popups + "}\n";
}

} // namespace

TEST(ArbeloUISketchGallery, EveryComponentIsDrawnWithoutWarnings)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the gallery needs an X server: run it through run_with_xvfb.sh";
    registerOnce();
    // The first two names are the theme and font-loader singletons, which QML cannot instantiate
    // as elements, so the gallery starts at the third.
    const QStringList components = ArbeloUISketchQml::typeNames().mid(2);
    ASSERT_FALSE(components.isEmpty());

    // Engine and window are declared before the root object, so the root is destroyed first, while
    // both still exist.
    QQmlEngine engine;
    QStringList problems;
    QQuickWindow window;
    window.resize(1280, 960);
    auto root = create(engine, galleryQml(components), problems);
    ASSERT_TRUE(root) << problems.join(QLatin1Char('\n')).toStdString();
    auto* item = qobject_cast<QQuickItem*>(root.get());
    ASSERT_TRUE(item);
    // Sets the visual parent only; ownership stays with the root pointer.
    item->setParentItem(window.contentItem());
    WarningCapture warnings;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Serves events a little longer, so work still queued after the exposure can run before the
    // picture is taken.
    QTest::qWait(50);
    const QImage image = window.grabWindow();
    problems << warnings.messages();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    // Popups are not items, hence the search for plain QObject.
    for (const QString& name : components)
        EXPECT_TRUE(root->findChild<QObject*>(QStringLiteral("gallery_") + name)) << name.toStdString();

    const QString path = QDir::current().absoluteFilePath(QStringLiteral("arbelouisketch_gallery.png"));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    // Drawn: many colours, not one background.
    QSet<QRgb> colours;
    // Samples every second pixel both ways, 640 × 480 points of a 1280 × 960 image; the set drops
    // repeated colours.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 50);

    // Every component disabled, then checked where it can be: their other looks draw without a
    // warning too.
    {
        // The block ends this capture before the opening step starts its own.
        WarningCapture stateWarnings;
        for (const QString& name : components) {
            // Asking for a QQuickItem gives null for the popups, which are skipped here.
            auto* component = root->findChild<QQuickItem*>(QStringLiteral("gallery_") + name);
            if (!component)
                continue;
            component->setEnabled(false);
            // A component without a checkable property yields an invalid QVariant, which reads as
            // false, so nothing is set on it.
            if (component->property("checkable").toBool())
                component->setProperty("checked", true);
        }
        const QImage disabled = window.grabWindow();
        EXPECT_NE(disabled, image);
        for (const QString& name : components)
            if (auto* component = root->findChild<QQuickItem*>(QStringLiteral("gallery_") + name))
                component->setEnabled(true);
        // The grab renders at once, so warnings from the return to the enabled look arrive before
        // the check below.
        window.grabWindow();
        EXPECT_TRUE(stateWarnings.messages().isEmpty()) << stateWarnings.messages().join(QLatin1Char('\n')).toStdString();
    }

    // The floating ones, opened over the gallery: a message popup, a menu and a combo box's list.
    WarningCapture openingWarnings;
    QObject* popup = root->findChild<QObject*>(QStringLiteral("gallery_PopupInformativeMessage"));
    ASSERT_TRUE(popup);
    // Called by name, since the type is defined in QML and has no C++ class to call.
    QMetaObject::invokeMethod(popup, "open");
    auto* combo = root->findChild<QQuickItem*>(QStringLiteral("gallery_ComboboxSmall"));
    ASSERT_TRUE(combo);
    QMetaObject::invokeMethod(combo->property("popup").value<QObject*>(), "open");
    // A popup's opened turns true only after its enter transition has finished, hence the polling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 3000));
    const QImage opened = window.grabWindow();
    EXPECT_TRUE(opened.save(QDir::current().absoluteFilePath(QStringLiteral("arbelouisketch_gallery_opened.png"))));
    EXPECT_NE(opened, image);
    EXPECT_TRUE(openingWarnings.messages().isEmpty()) << openingWarnings.messages().join(QLatin1Char('\n')).toStdString();
}
