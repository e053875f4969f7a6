// The editor's application object as the running editor has it: the click that activates a window,
// hover feedback of inactive windows, and files the system hands over (open-file events), held until
// the main window's content has loaded and then asked for as any other open.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include <memory>

#include "document/systemdocumenthandler.h"
#include "global/arbelo.h"
#include "global/arbeloapplication.h"
#include "global/arbelopreferences.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/abstractarbelomoduleplugin.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "document/system/systemview.h"
#include "document/system/systemviewrootinstance.h"

#include "arbelo_window_helpers.h"
#include "contrast_test_support.h"

using namespace arbelo_test;

namespace {

const QString EXAMPLE = QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem");

// A window whose area counts the presses, moves and releases it is given, and turns orange while
// the pointer hovers it.
const QByteArray COUNTING_WINDOW = R"(
import QtQuick
Window {
    width: 240; height: 160
    property int presses: 0
    property int releases: 0
    property int drags: 0
    property alias hovered: area.containsMouse
    property alias held: area.pressed
    Rectangle {
        anchors.fill: parent
        color: area.containsMouse ? "orange" : "steelblue"
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onPressed: presses++
            onReleased: releases++
            onPositionChanged: if (pressed) drags++
        }
    }
}
)";

struct CountingWindow
{
    std::unique_ptr<QQuickWindow> window;

    bool create(QQmlEngine& engine, int x)
    {
        QQmlComponent component(&engine);
        component.setData(COUNTING_WINDOW, QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window)
            return false;
        window->setPosition(x, 40);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    int count(const char* name) const { return window->property(name).toInt(); }
    QRgb centreColour() const
    {
        const QImage image = window->grabWindow();
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
    }
};

bool activate(QWindow* window)
{
    window->requestActivate();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

// Clicking into a window of the editor that was not active only activates it: the press that
// comes with its activation (within 150 ms), the moves and the release never reach its content,
// whether another application or another window of the editor was in front; a later click
// reaches it. A window that is not active shows no hover feedback. A press that reached the window
// before its activation keeps its release (nothing stays held).
TEST(ArbeloActivation, TheActivatingClickAndHoverOfInactiveWindowsDoNotReachTheContent)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QQmlEngine engine;
    CountingWindow first;
    CountingWindow second;
    ASSERT_TRUE(first.create(engine, 20));
    ASSERT_TRUE(second.create(engine, 300));
    const QPoint centre(120, 80);
    // A click that comes with the activation of the window: its press, a drag and its release.
    const auto clickOnActivation = [&](QElapsedTimer& sinceActivation) {
        bool clicked = false;
        const QMetaObject::Connection onActivation =
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, first.window.get(), [&](QWindow* window) {
                if (window != first.window.get() || clicked)
                    return;
                clicked = true;
                sinceActivation.start();
                QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
                QTest::mouseMove(window, centre + QPoint(20, 0));
                QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 0));
            });
        first.window->requestActivate();
        const bool activated = QTest::qWaitForWindowActive(first.window.get());
        QObject::disconnect(onActivation);
        return activated && clicked;
    };
    // Another application in front: the window that was active goes, and no window of the editor is
    // active.
    const auto editorBehindAnother = [&] {
        if (!second.window->isVisible()) {
            second.window->show();
            if (!QTest::qWaitForWindowExposed(second.window.get()))
                return false;
        }
        if (!activate(second.window.get()))
            return false;
        second.window->hide();
        return QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 2000);
    };
    const struct
    {
        const char* what;
        std::function<bool()> before;
    } fronts[] = {{"another window of the editor in front", [&] { return activate(second.window.get()); }},
                  {"another application in front", editorBehindAnother}};
    QEvent leave(QEvent::Leave);
    for (const auto& front : fronts) {
        SCOPED_TRACE(front.what);
        ASSERT_TRUE(front.before());
        QTest::qWait(200);
        // (The first move later than 150 ms after an activation ends its click, wherever it goes;
        // the pointer then leaves.)
        QTest::mouseMove(first.window.get(), centre - QPoint(20, 20));
        QCoreApplication::sendEvent(first.window.get(), &leave);
        // The pointer over the inactive window: no hover.
        QTest::mouseMove(first.window.get(), centre - QPoint(10, 10));
        QTest::mouseMove(first.window.get(), centre);
        QTest::qWait(100);
        EXPECT_FALSE(first.window->property("hovered").toBool());
        EXPECT_EQ(first.centreColour(), QColor("steelblue").rgb());
        first.window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_inactive_window_no_hover.png"));

        // The press, a drag and the release that come with the activation: none reaches the area.
        const int presses = first.count("presses");
        const int drags = first.count("drags");
        const int releases = first.count("releases");
        QElapsedTimer sinceActivation;
        ASSERT_TRUE(clickOnActivation(sinceActivation));
        ASSERT_LT(sinceActivation.elapsed(), ArbeloApplication::ACTIVATION_CLICK_MS) << "the click came too late to test";
        EXPECT_EQ(first.count("presses"), presses);
        EXPECT_EQ(first.count("drags"), drags);
        EXPECT_EQ(first.count("releases"), releases);

        // Later than 150 ms: an ordinary click, and the hover feedback of the active window.
        QTest::qWait(200);
        QTest::mouseMove(first.window.get(), centre + QPoint(5, 0));
        QTest::mouseMove(first.window.get(), centre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.window->property("hovered").toBool(); }, 2000));
        QTest::mousePress(first.window.get(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseMove(first.window.get(), centre + QPoint(20, 0));
        QTest::mouseRelease(first.window.get(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 0));
        EXPECT_EQ(first.count("presses"), presses + 1);
        EXPECT_GT(first.count("drags"), drags);
        EXPECT_EQ(first.count("releases"), releases + 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.centreColour() == QColor("orange").rgb(); }, 2000));
        first.window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_active_window_hovered.png"));
        QCoreApplication::sendEvent(first.window.get(), &leave);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !first.window->property("hovered").toBool(); }, 2000));
    }

    // A press that reached the inactive window before its activation (the window system may
    // deliver it first) gets its release, even within 150 ms: nothing stays held.
    ASSERT_TRUE(editorBehindAnother());
    QTest::qWait(200); // (a press within 150 ms of any activation is taken as its click)
    const int pressesBefore = first.count("presses");
    const int releasesBefore = first.count("releases");
    QTest::mousePress(first.window.get(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_EQ(first.count("presses"), pressesBefore + 1);
    bool released = false;
    const QMetaObject::Connection onSecondActivation =
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, first.window.get(), [&](QWindow* window) {
            if (window != first.window.get() || released)
                return;
            released = true;
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre);
        });
    first.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.window.get()));
    QObject::disconnect(onSecondActivation);
    ASSERT_TRUE(released);
    EXPECT_EQ(first.count("releases"), releasesBefore + 1);
    EXPECT_FALSE(first.window->property("held").toBool());
}

// The same for the editor's widget windows (extension windows): the content of an inactive one
// takes no click or hover, whichever window is in front; once it is active, a click reaches its
// button.
TEST(ArbeloActivation, TheContentOfAnInactiveWidgetWindowTakesNoClick)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QQmlEngine engine;
    CountingWindow other;
    ASSERT_TRUE(other.create(engine, 300));
    QWidget window;
    window.setGeometry(20, 240, 240, 120);
    auto* button = new QPushButton(QStringLiteral("Press"), &window);
    button->setGeometry(20, 20, 200, 80);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Another application in front: the editor's active window went.
    ASSERT_TRUE(activate(other.window.get()));
    other.window->hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 2000));
    ASSERT_FALSE(window.isActiveWindow());
    QTest::mouseMove(button, QPoint(100, 40));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isDown());

    ASSERT_TRUE(activate(window.windowHandle()));
    QTest::qWait(200);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(clicks, 1);
    window.grab().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_widget_window_clicked.png"));

    // Another window of the editor active: the inactive one's button takes no click either.
    other.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.window.get()));
    ASSERT_TRUE(activate(other.window.get()));
    ASSERT_FALSE(window.isActiveWindow());
    QTest::mouseMove(button, QPoint(100, 40));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(clicks, 1) << "the inactive window's button took the click";
}

// (The window's first loading in the process is the one that takes the waiting request.)
// Files the system hands over before the main window's content has loaded wait (a later one
// replaces an earlier one) and are opened once it has; later ones go through the checks and the
// save-changes question of any open.
TEST(ArbeloOpenRequests, FilesHandedOverByTheSystemWaitForTheWindowAndAreAskedFor)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.ombsystem"));
    const QString second = dir.filePath(QStringLiteral("second.ombsystem"));
    ASSERT_TRUE(QFile::copy(EXAMPLE, first));
    ASSERT_TRUE(QFile::copy(EXAMPLE, second));
    ArbeloApplication* application = ArbeloApplication::instance();
    ASSERT_NE(application, nullptr);
    Arbelo* arbelo = Arbelo::instance();

    QFileOpenEvent firstEvent(first);
    QCoreApplication::sendEvent(application, &firstEvent);
    QFileOpenEvent secondEvent(second);
    QCoreApplication::sendEvent(application, &secondEvent);
    QCoreApplication::processEvents();
    EXPECT_TRUE(application->hasPendingOpenFileRequest());
    EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty());

    auto owner = std::make_unique<MainWindow>();
    MainWindow& main = *owner;
    ASSERT_TRUE(main.start());
    EXPECT_EQ(application->currentWindow(), main.window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath() == QFileInfo(second).absoluteFilePath(); }, 10000))
        << arbelo->currentSystemFilePath().toStdString();
    EXPECT_FALSE(application->hasPendingOpenFileRequest());
    main.grab("arbelo_opened_from_system_request.png");

    // Refused before any question: a folder, a file of another type, a missing file.
    QSignalSpy popups(arbelo, &Arbelo::openFileErrorPopup);
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writeText(text, "notes"));
    struct Refused { QString path; QString title; QString error; };
    const Refused refused[] = {
        {dir.path(), QStringLiteral("Can not import directory '%1'").arg(dir.path()), QStringLiteral("You can only open files")},
        {text, QStringLiteral("Can not open file '%1'").arg(text), QStringLiteral("Unknown file type txt")},
        {dir.filePath(QStringLiteral("gone.ombsystem")), QStringLiteral("Can not open file '%1'").arg(dir.filePath(QStringLiteral("gone.ombsystem"))),
         QStringLiteral("File does not exist")},
    };
    for (const Refused& r : refused) {
        popups.clear();
        QFileOpenEvent event(r.path);
        QCoreApplication::sendEvent(application, &event);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popups.isEmpty(); }, 3000)) << r.path.toStdString();
        EXPECT_EQ(popups.constFirst().at(0).toString(), r.title);
        EXPECT_EQ(popups.constFirst().at(1).toString(), r.error);
        EXPECT_FALSE(application->hasPendingOpenFileRequest());
        EXPECT_EQ(arbelo->currentSystemFilePath(), QFileInfo(second).absoluteFilePath());
    }

    // With unsaved changes the window asks first; discarding opens the file.
    SystemDocumentHandler::instance()->increaseChangesCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 2000));
    QFileOpenEvent withChanges(first);
    QCoreApplication::sendEvent(application, &withChanges);
    QQuickItem* discard = main.shown(QStringLiteral("saveChangesDiscard"));
    ASSERT_NE(discard, nullptr) << "the save-changes question did not show";
    EXPECT_EQ(arbelo->currentSystemFilePath(), QFileInfo(second).absoluteFilePath());
    main.grab("arbelo_system_request_asks_about_changes.png");
    clickItem(main.window, discard);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath() == QFileInfo(first).absoluteFilePath(); }, 10000))
        << arbelo->currentSystemFilePath().toStdString();

    // The window gone, the application has no current window.
    owner.reset();
    EXPECT_EQ(application->currentWindow(), nullptr);
}

// A quit asks the windows first: one that refuses (its save-changes question answered with cancel)
// keeps the application running; the hidden parents of embedded containers are not asked.
// (Last: the quit that goes through ends the application's event loops.)
TEST(ArbeloQuit, AWindowThatRefusesToCloseKeepsTheApplicationRunning)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Window {
    width: 200; height: 120; visible: true
    property int asked: 0
    onClosing: function (close) { asked++; close.accepted = false }
    Rectangle { anchors.fill: parent; color: "teal" }
}
)", QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QEvent refused(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(window->property("asked").toInt(), 1);
    EXPECT_TRUE(window->isVisible());
    // Every window is asked, a hidden one too.
    window->hide();
    QEvent hidden(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &hidden);
    EXPECT_FALSE(hidden.isAccepted());
    EXPECT_EQ(window->property("asked").toInt(), 2);

    window->setObjectName(QStringLiteral("pluginContainerFakeParent"));
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_TRUE(quit.isAccepted());
    EXPECT_EQ(window->property("asked").toInt(), 2);
}

// The toolbar's hover label goes with the pointer once the create-instance popup that its entry
// opened has closed: by Escape, by its Cancel button, by a press outside it, also when the entry was
// dragged into the view.
TEST(ArbeloWindow, TheToolbarsHoverLabelGoesAwayAfterTheCreateInstancePopupCloses)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* entry = main.shown(QStringLiteral("newClassInstanceButton"));
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_TRUE(entry && workspace);
    QQuickItem* label = findItem(entry, QStringLiteral("toolBarLabel"));
    ASSERT_NE(label, nullptr);
    const QPoint onEntry = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
    const QPoint far = workspace->mapToScene(QPointF(workspace->width() * 0.95, workspace->height() * 0.95)).toPoint();
    // The pointer moved to a point as a hand moves it.
    QPoint pointer = far;
    const auto moveTo = [&](const QPoint& to) {
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(main.window, pointer + (to - pointer) * step / 10, 20);
        pointer = to;
    };
    QTest::qWait(300); // (moves right after the window's activation do not reach its content)
    for (const char* closing : {"drag", "Escape", "createInstanceCancel", "outside"}) {
        SCOPED_TRACE(closing);
        moveTo(onEntry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, 2000)) << "shown while hovered";
        if (qstrcmp(closing, "drag") == 0) {
            // Dragged into the view: the popup opens at the drop.
            QTest::mousePress(main.window, Qt::LeftButton, Qt::NoModifier, onEntry);
            const QPoint drop = far - QPoint(300, 200);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(main.window, onEntry + (drop - onEntry) * step / 10, 20);
            QTest::mouseRelease(main.window, Qt::LeftButton, Qt::NoModifier, drop);
            pointer = drop;
        } else {
            QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, onEntry);
        }
        QQuickItem* cancel = main.shown(QStringLiteral("createInstanceCancel"));
        ASSERT_NE(cancel, nullptr);
        QTest::qWait(300);
        if (qstrcmp(closing, "Escape") == 0 || qstrcmp(closing, "drag") == 0) {
            QTest::keyClick(main.window, Qt::Key_Escape);
        } else if (qstrcmp(closing, "outside") == 0) {
            moveTo(far);
            QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, far);
        } else {
            moveTo(cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
            QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, pointer);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("createInstanceCancel"), 0) == nullptr; }, 3000));
        QTest::qWait(300); // the popup's fading out
        // The pointer moves away over the view.
        moveTo(pointer == far ? far - QPoint(100, 100) : far);
        QTest::qWait(300);
        EXPECT_FALSE(label->isVisible()) << "the label follows the pointer away";
        main.grab("arbelo_toolbar_label_after_popup.png");
    }
    Arbelo::instance()->clear();
}

// The tool column's hover label goes as soon as the pointer leaves the drawn button, by any side:
// to the window's left edge (still in the entry's margin), the right, into the gap above or below.
TEST(ArbeloWindow, TheToolbarsHoverLabelGoesWhenThePointerLeavesTheButtonByAnySide)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* entry = main.shown(QStringLiteral("newClassInstanceButton"));
    ASSERT_NE(entry, nullptr);
    QQuickItem* label = findItem(entry, QStringLiteral("toolBarLabel"));
    ASSERT_NE(label, nullptr);
    const QPointF middle(entry->width() / 2, entry->height() / 2);
    const QPoint onEntry = entry->mapToScene(middle).toPoint();
    QPoint pointer = onEntry + QPoint(200, 0);
    const auto moveTo = [&](const QPoint& to) {
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(main.window, pointer + (to - pointer) * step / 6, 20);
        pointer = to;
    };
    QTest::qWait(300); // (moves right after the window's activation do not reach its content)
    const struct
    {
        const char* side;
        QPointF at; // in the entry
    } sides[] = {
        {"left edge", QPointF(-entry->mapToScene(QPointF(0, 0)).x() + 1, middle.y())},
        {"right", QPointF(entry->width() + 30, middle.y())},
        {"above", QPointF(middle.x(), 1)},
        {"below", QPointF(middle.x(), entry->height() - 1)},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.side);
        moveTo(onEntry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, 2000)) << "shown while hovered";
        moveTo(entry->mapToScene(side.at).toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !label->isVisible(); }, 1000)) << "left at " << pointer.x() << "," << pointer.y();
        if (qstrcmp(side.side, "left edge") == 0)
            main.grab("arbelo_toolbar_label_left_edge.png");
    }
    Arbelo::instance()->clear();
}

namespace {

// The shown items under root whose names start with the prefix (the instances' frames
// "instance_<name>", the IO points "io_<name>_in"), by name.
void shownItems(QQuickItem* root, const QString& prefix, QMap<QString, QQuickItem*>& found)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName().startsWith(prefix) && child->isVisible())
            found.insert(child->objectName(), child);
        shownItems(child, prefix, found);
    }
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The pixels of a grab inside a rectangle of the window that pass a test.
int pixelsWhere(const QImage& image, const QRectF& area, const std::function<bool(const QColor&)>& test)
{
    const QRect inside = QRectF(area.topLeft() * image.devicePixelRatio(), area.size() * image.devicePixelRatio())
                             .toRect()
                             .intersected(image.rect());
    int found = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            found += test(image.pixelColor(x, y)) ? 1 : 0;
    return found;
}

// Near white (each channel above 215).
int whitePixels(const QImage& image, const QRectF& area)
{
    return pixelsWhere(image, area, [](const QColor& c) { return c.red() > 215 && c.green() > 215 && c.blue() > 215; });
}

// Unlike a colour (a channel off by more than 8).
int pixelsUnlike(const QImage& image, const QRectF& area, QRgb colour)
{
    const QColor other(colour);
    return pixelsWhere(image, area, [&](const QColor& c) {
        return std::abs(c.red() - other.red()) > 8 || std::abs(c.green() - other.green()) > 8
               || std::abs(c.blue() - other.blue()) > 8;
    });
}

} // namespace

// The tool column's names, shown beside their entries while hovered, read in both themes on
// whatever the view draws under them (its background, an instance): the letters' colour as drawn
// keeps a contrast of 4.5 to 1 at least with the colour right beside them.
TEST(ArbeloWindow, TheToolbarsHoverLabelsReadInBothThemesOnAnyBackground)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !X11TestInput::open())
        GTEST_SKIP() << "needs an X server with the test extension (run through run_with_xvfb.sh)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pump.ombsystem"));
    ASSERT_TRUE(writeText(path, PUMP_DOCUMENT));
    ArbeloPreferences* preferences = ArbeloPreferences::instance();
    const struct Guard {
        ~Guard() { ArbeloPreferences::instance()->settheme(ApplicationTheme::DARK); }
    } backToDark;
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(Arbelo::instance()->openFileAtOnce(path));
    QQuickItem* toolBar = main.shown(QStringLiteral("toolBar"));
    QQuickItem* pump = main.shown(QStringLiteral("instance_pump"), 5000);
    ASSERT_TRUE(toolBar && pump);
    QTest::qWait(500); // (the opened document is fitted into the view)
    Q_EMIT SystemViewManager::instance()->resetZoom();
    QTest::qWait(500);
    QMap<QString, QQuickItem*> found;
    shownItems(toolBar, QStringLiteral("library_"), found);
    QList<QQuickItem*> entries = found.values();
    entries.prepend(main.shown(QStringLiteral("newClassInstanceButton")));
    ASSERT_TRUE(found.contains(QStringLiteral("library_Timer")) && entries.first());
    // The pump moved under the names of some entries, its header's name (white in the dark
    // theme) under the first.
    SystemViewBaseInstance* instance = SystemDocumentHandler::instance()->document()->currentSystemView()->rootInstance()->instances().value(0);
    ASSERT_TRUE(instance);
    const QRectF column = toolBar->mapRectToScene(QRectF(0, 0, toolBar->width(), toolBar->height()));
    const QRectF first = entries.at(1)->mapRectToScene(QRectF(0, 0, entries.at(1)->width(), entries.at(1)->height()));
    const QRectF was = pump->mapRectToScene(QRectF(0, 0, pump->width(), pump->height()));
    const double zoom = SystemViewManager::instance()->targetZoom();
    instance->setposition(instance->x() + (column.right() - 4 - was.left()) / zoom, instance->y() + (first.top() - 4 - was.top()) / zoom);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        preferences->settheme(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
        QTest::qWait(300);
        for (QQuickItem* entry : std::as_const(entries)) {
            SCOPED_TRACE(entry->objectName().toStdString());
            xMoveTo(main.window, entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)));
            QQuickItem* label = findItem(entry, QStringLiteral("toolBarLabel"));
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, 2000));
            QTest::qWait(30);
            const QImage image = main.window->grabWindow();
            if (entry == entries.at(1) || entry == entries.back())
                image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_toolbar_label_%1_%2.png")
                               .arg(dark ? "dark" : "light", entry == entries.back() ? "view" : "instance"));
            // The letters: the pixels of the label's colour in its ink; beside them, a little left
            // and right of the ink, what they are read against.
            const qreal ratio = image.devicePixelRatio();
            const QRect ink = ContrastTest::inkArea(label);
            const QColor colour = label->property("color").value<QColor>();
            int drawn = 0;
            for (int y = int(ink.top() * ratio); y <= int(ink.bottom() * ratio); ++y)
                for (int x = int(ink.left() * ratio); x <= int(ink.right() * ratio); ++x)
                    drawn += image.pixelColor(x, y) == colour;
            EXPECT_GT(drawn, 10) << "the name is not drawn in its colour";
            for (const int side : {ink.left() - 3, ink.right() + 3}) {
                const QColor beside = image.pixelColor((QPointF(side, ink.center().y()) * ratio).toPoint());
                EXPECT_GE(ContrastTest::contrast(colour.rgb(), beside.rgb()), 4.5)
                    << label->property("text").toString().toStdString() << ": " << colour.name().toStdString() << " on "
                    << beside.name().toStdString();
            }
        }
    }
    Arbelo::instance()->clear();
}

// The example opened in a window of 1600 x 1000 is fitted in the part of the view that nothing
// covers: every instance wholly on screen, none under the tool column or the buttons along the top.
TEST(ArbeloWindow, TheExampleOpensFittedBesideTheToolColumnAndBelowTheButtons)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(QFile::copy(EXAMPLE, path));
    MainWindow main;
    ASSERT_TRUE(main.start());
    main.window->resize(1600, 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.window->width() == 1600 && main.window->height() == 1000; }, 3000));
    ASSERT_TRUE(Arbelo::instance()->openFileAtOnce(path));
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    QQuickItem* toolBar = main.shown(QStringLiteral("toolBar"));
    QQuickItem* subHeader = main.shown(QStringLiteral("subHeaderBar"));
    ASSERT_TRUE(workspace && toolBar && subHeader);
    // The instances of the view, once the fit's animation is over.
    const int count = int(SystemViewManager::instance()->currentSystemView()->rootInstance()->instances().size());
    ASSERT_GE(count, 3);
    // (The fit comes a moment after the opening, from zoom 1; under a loaded machine the
    // animation's frames come slowly: it is over once the zoom is there.)
    QQuickItem* plane = findItem(main.window->contentItem(), QStringLiteral("workspacePlane"));
    ASSERT_NE(plane, nullptr);
    const auto fitted = [plane] {
        const double target = plane->property("targetZoom").toDouble();
        return std::abs(target - 1) > 1e-6 && std::abs(plane->property("zoom").toDouble() - target) < 1e-6
               && std::abs(plane->property("originX").toDouble() - plane->property("targetOriginX").toDouble()) < 1e-3;
    };
    QMap<QString, QQuickItem*> items;
    QMap<QString, QRectF> before;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        items.clear();
        shownItems(main.window->contentItem(), QStringLiteral("instance_"), items);
        QMap<QString, QRectF> now;
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            now.insert(it.key(), sceneRect(it.value()));
        const bool still = items.size() == count && now == before && fitted();
        before = now;
        QTest::qWait(100);
        return still;
    }, 20000)) << items.size() << " of " << count << " instances shown";
    const QImage image = main.window->grabWindow();
    image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_example_fitted.png"));

    const QRectF shown = sceneRect(workspace);
    const double columnRight = sceneRect(toolBar).right();
    // The sub-header's buttons (the library on the left, the extensions on the right).
    QList<QRectF> buttons;
    for (QQuickItem* child : subHeader->childItems())
        if (child->isVisible() && child->width() > 0)
            buttons << sceneRect(child);
    ASSERT_FALSE(buttons.isEmpty());
    double used = 0;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const QRectF box = sceneRect(it.value());
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(shown.contains(box)) << "cut at the view's edge: " << box.x() << "," << box.y() << " " << box.width()
                                         << "x" << box.height();
        EXPECT_GT(box.left(), columnRight) << "under the tool column";
        for (const QRectF& button : buttons)
            EXPECT_FALSE(box.intersects(button)) << "under a button of the top bar";
        // Its IO points, which stand out of its edges, too.
        QMap<QString, QQuickItem*> points;
        shownItems(it.value(), QStringLiteral("io_"), points);
        for (QQuickItem* point : points) {
            const QRectF dot = sceneRect(point);
            EXPECT_TRUE(shown.contains(dot) && dot.left() > columnRight) << point->objectName().toStdString();
        }
        used = std::max(used, box.bottom());
    }
    // Fitted, not merely shown: the diagram takes most of the free height.
    EXPECT_GT(used - shown.top(), 0.6 * shown.height());
    // Drawn there: each box's body (the stores' names in white too).
    const QRgb background = image.pixel(QPoint(int(shown.right()) - 2, int(shown.bottom()) - 2) * image.devicePixelRatio());
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const QRectF box = sceneRect(it.value());
        EXPECT_GT(pixelsUnlike(image, box, background), 0.5 * box.width() * box.height()) << it.key().toStdString();
        if (it.key() != QStringLiteral("instance_")) {
            EXPECT_GT(whitePixels(image, box), 100) << it.key().toStdString();
        }
    }
    Arbelo::instance()->clear();
}

namespace {
// The warnings logged while it runs.
QStringList warningsDuring(const std::function<void()>& run)
{
    static QStringList* s_warnings = nullptr;
    QStringList warnings;
    s_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && s_warnings != nullptr)
            s_warnings->append(text);
    });
    run();
    qInstallMessageHandler(previous);
    s_warnings = nullptr;
    return warnings;
}
} // namespace

// A double click on a tool whose kind has no palette (a timer, a counter) opens nothing and logs
// nothing; asked for by code, the refusal names the instance (its object name and its name).
TEST(ArbeloWindow, ADoubleClickOnAToolWithoutAPaletteOpensNothingQuietly)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !X11TestInput::open())
        GTEST_SKIP() << "needs an X server with the test extension (run through run_with_xvfb.sh)";
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* toolBar = main.shown(QStringLiteral("toolBar"));
    ASSERT_NE(toolBar, nullptr);
    QMap<QString, QQuickItem*> entries;
    shownItems(toolBar, QStringLiteral("library_"), entries);
    SystemViewManager* manager = SystemViewManager::instance();
    for (const char* tool : {"Timer", "Counter"}) {
        SCOPED_TRACE(tool);
        QQuickItem* entry = entries.value(QStringLiteral("library_") + QLatin1String(tool));
        ASSERT_NE(entry, nullptr) << entries.keys().join(QLatin1Char(' ')).toStdString();
        const QList<SystemViewBaseInstance*> before = SystemDocumentHandler::instance()->document()->currentSystemView()->rootInstance()->instances();
        ASSERT_TRUE(xClick(main.window, entry));
        SystemViewBaseInstance* made = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (SystemViewBaseInstance* instance : SystemDocumentHandler::instance()->document()->currentSystemView()->rootInstance()->instances())
                if (!before.contains(instance))
                    made = instance;
            return made != nullptr;
        }, 3000));
        ASSERT_FALSE(made->canOpenPalette());
        QQuickItem* item = main.shown(QStringLiteral("instance_") + made->name());
        ASSERT_NE(item, nullptr);
        QTest::qWait(300);
        const QStringList logged = warningsDuring([&] { ASSERT_TRUE(xClick(main.window, item, 2)); QTest::qWait(200); });
        EXPECT_TRUE(logged.filter(QStringLiteral("palette")).isEmpty()) << logged.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(manager->palettes().size(), 0);
        main.grab(qPrintable(QStringLiteral("arbelo_double_clicked_%1.png").arg(QString::fromLatin1(tool).toLower())));
        const QStringList refused = warningsDuring([&] { manager->openPalette(made); });
        ASSERT_EQ(refused.size(), 1);
        // The refusal names the instance by its object name, then its name.
        QString expected;
        QDebug(&expected) << "Instance" << made->objectName() << "(" << made->name() << ") can not open palette";
        EXPECT_EQ(refused.constFirst(), expected.trimmed());
    }
    Arbelo::instance()->clear();
}

int main(int argc, char** argv)
{
    // Settings, crash markers and folders stay in a private home.
    QTemporaryDir home;
    arbelo_test::usePrivateHome(home.path());
    ArbeloApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviTests"));
    QCoreApplication::setApplicationName(QStringLiteral("ArbeloStartupTests"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    PluginManager::instance()->addPluginPath(QStringLiteral(ARBELO_PLUGIN_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    PluginManager::instance()->unloadPlugins();
    return result;
}
