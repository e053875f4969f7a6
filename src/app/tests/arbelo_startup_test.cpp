// The editor's application object as the running editor has it: the click that activates a window,
// hover feedback of inactive windows, and files the system hands over (open-file events), held until
// the main window's content has loaded and then asked for as any other open.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QMainWindow>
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

// With another application in front (no window of the editor active), clicking into a window of
// the editor only activates it, and a later click reaches its content; its windows show no hover
// feedback until one is active. Between the editor's own windows the pointer works at once: the
// window that is not the active one shows its hover feedback, and the click that activates it
// reaches its content.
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

    // From the editor's other window: the inactive window is hovered, the activating click is
    // an ordinary one.
    ASSERT_TRUE(activate(second.window.get()));
    QTest::qWait(200);
    QTest::mouseMove(first.window.get(), centre - QPoint(10, 10));
    QTest::mouseMove(first.window.get(), centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.window->property("hovered").toBool(); }, 2000))
        << "no hover feedback while another window of the editor is active";
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.centreColour() == QColor("orange").rgb(); }, 2000));
    first.window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_inactive_window_hovered.png"));
    QElapsedTimer sinceActivation;
    ASSERT_TRUE(clickOnActivation(sinceActivation));
    ASSERT_LT(sinceActivation.elapsed(), ArbeloApplication::ACTIVATION_CLICK_MS) << "the click came too late to test";
    EXPECT_EQ(first.count("presses"), 1) << "the click moving the activation between the editor's windows was taken";
    EXPECT_GE(first.count("drags"), 1);
    EXPECT_EQ(first.count("releases"), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(first.window.get(), &leave);

    // Another application in front: the window that was active goes, and no window of the editor is
    // active. The pointer over the inactive window: no hover.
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
    ASSERT_TRUE(editorBehindAnother());
    QTest::qWait(200);
    QTest::mouseMove(first.window.get(), centre - QPoint(10, 10));
    QTest::mouseMove(first.window.get(), centre);
    QTest::qWait(100);
    EXPECT_FALSE(first.window->property("hovered").toBool());
    EXPECT_EQ(first.centreColour(), QColor("steelblue").rgb());
    first.window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_inactive_window_no_hover.png"));

    // The press, a drag and the release that come with the activation are the window system's
    // click that brought the editor in front: none reaches the area.
    const int presses = first.count("presses");
    const int drags = first.count("drags");
    const int releases = first.count("releases");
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

    // Hovered when it loses the activation: the pointer leaving it takes the feedback away.
    second.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.window.get()));
    ASSERT_TRUE(activate(second.window.get()));
    QTest::qWait(200);
    QTest::mouseMove(second.window.get(), centre + QPoint(5, 5));
    ASSERT_TRUE(first.window->property("hovered").toBool());
    QCoreApplication::sendEvent(first.window.get(), &leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.window->property("hovered").toBool(); }, 2000));
    EXPECT_EQ(first.centreColour(), QColor("steelblue").rgb());

    // A press that reached the inactive window before its activation (the window system may
    // deliver it first) gets its release, even within 150 ms: nothing stays held.
    ASSERT_TRUE(editorBehindAnother());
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

// The same for the editor's widget windows (extension windows): with another application in front,
// the content of an inactive one takes no click or hover; once it is active, a click reaches its
// button; and from another window of the editor, the click reaches it at once.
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

    // From another window of the editor, active: the click reaches the button of the inactive one.
    other.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.window.get()));
    ASSERT_TRUE(activate(other.window.get()));
    ASSERT_FALSE(window.isActiveWindow());
    QTest::mouseMove(button, QPoint(100, 40));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(clicks, 2) << "the click from another window of the editor was taken";
}

// A window shown comes in front of the window that was, and is made active, with no window
// manager to do it (as here): a Quick window and a widget dialog, each shown again after the
// other window was brought over it. On the screen, its middle shows it, not the window behind.
TEST(ArbeloActivation, AWindowShownComesInFrontActive)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QQmlEngine engine;
    CountingWindow front;
    ASSERT_TRUE(front.create(engine, 20));
    QQuickWindow quick;
    quick.setColor(QColor(QStringLiteral("#2e7d32")));
    quick.setGeometry(60, 60, 160, 100);
    QDialog dialog;
    dialog.setGeometry(60, 60, 160, 100);
    dialog.setAutoFillBackground(true);
    QPalette green = dialog.palette();
    green.setColor(QPalette::Window, QColor(QStringLiteral("#2e7d32")));
    dialog.setPalette(green);
    const struct
    {
        const char* name;
        std::function<void(bool)> setShown;
        std::function<QWindow*()> handle;
    } cases[] = {
        {"Quick window", [&](bool shown) { quick.setVisible(shown); }, [&] { return static_cast<QWindow*>(&quick); }},
        {"widget dialog", [&](bool shown) { dialog.setVisible(shown); }, [&] { return dialog.windowHandle(); }},
    };
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const auto middleShown = [&](QWindow* window) {
        QTest::qWait(200);
        const QImage shot = screen->grabWindow(0).toImage();
        const QPoint middle = window->geometry().center() - screen->geometry().topLeft();
        return shot.pixelColor(middle * shot.devicePixelRatio()).name();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setShown(true);
        QWindow* window = c.handle();
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        // The other window over it, active.
        front.window->raise();
        ASSERT_TRUE(activate(front.window.get()));
        ASSERT_EQ(middleShown(window), QColor("steelblue").name()) << "the other window does not cover it";
        c.setShown(false);
        QTest::qWait(100);
        c.setShown(true);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_EQ(middleShown(window), QStringLiteral("#2e7d32")) << "it stays behind the other window";
        screen->grabWindow(0).toImage().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_window_shown_in_front_%1.png")
                                                 .arg(QString::fromLatin1(c.name).section(QLatin1Char(' '), -1)));
        c.setShown(false);
    }
}

// A secondary window shown where nothing placed it goes over the current window below its header,
// centred, clear of the menu bar; once it, or a dialog, has gone, the current window is active
// again (without a window manager none would be, and the next key would reach no window).
TEST(ArbeloActivation, SecondaryWindowsGoBelowTheHeaderAndTheCurrentWindowIsActiveAfterThem)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Window {
    width: 900; height: 600; x: 40; y: 30
    color: "steelblue"
    property int headerBottom: 90
}
)", QUrl());
    std::unique_ptr<QQuickWindow> main(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(main);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    ArbeloApplication* application = ArbeloApplication::instance();
    application->setcurrentWindow(main.get());
    ASSERT_TRUE(activate(main.get()));

    QQuickWindow secondary;
    secondary.setColor(QColor(QStringLiteral("#2e7d32")));
    secondary.resize(400, 300);
    // A widget's own window larger than the room below the header (as the library's): it is made
    // to fit there.
    QMainWindow widgetWindow;
    widgetWindow.setCentralWidget(new QWidget);
    widgetWindow.setStyleSheet(QStringLiteral("background: #6a1b9a"));
    widgetWindow.resize(1280, 720);
    QDialog dialog;
    dialog.resize(200, 100);
    const struct
    {
        const char* name;
        std::function<void(bool)> setShown;
        std::function<QWindow*()> handle;
        const char* colour; // drawn in the middle of a window placed below the header
    } cases[] = {
        {"Quick window", [&](bool shown) { secondary.setVisible(shown); }, [&] { return static_cast<QWindow*>(&secondary); }, "#2e7d32"},
        {"widget window", [&](bool shown) { widgetWindow.setVisible(shown); }, [&] { return widgetWindow.windowHandle(); }, "#6a1b9a"},
        {"widget dialog", [&](bool shown) { dialog.setVisible(shown); }, [&] { return dialog.windowHandle(); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setShown(true);
        QWindow* window = c.handle();
        ASSERT_TRUE(window && QTest::qWaitForWindowActive(window));
        if (c.colour != nullptr) {
            const QRect below = main->geometry().adjusted(0, 90, 0, 0);
            const QRect placed = window->geometry();
            EXPECT_TRUE(below.contains(placed)) << "at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                                << placed.height();
            EXPECT_LE(std::abs(placed.center().x() - below.center().x()), 1);
            EXPECT_LE(std::abs(placed.center().y() - below.center().y()), 1);
            // On the screen: the main window's header still shows, the secondary window below it.
            QTest::qWait(200);
            QScreen* screen = QGuiApplication::primaryScreen();
            const QImage shot = screen->grabWindow(0).toImage();
            shot.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_secondary_window_placed_%1.png")
                          .arg(QString::fromLatin1(c.name).section(QLatin1Char(' '), 0, 0)));
            EXPECT_EQ(shot.pixelColor(main->geometry().topLeft() + QPoint(20, 20)).name(), QColor("steelblue").name());
            EXPECT_EQ(shot.pixelColor(placed.center()).name(), QLatin1String(c.colour));
        }
        c.setShown(false);
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), 3000)) << "no window active after it closed";
    }
    // A window placed by its own code stays where it was put.
    secondary.setPosition(700, 500);
    secondary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&secondary));
    EXPECT_EQ(secondary.position(), QPoint(700, 500));
    secondary.hide();
    application->setcurrentWindow(nullptr);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->hasChanges(); }, 2000));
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

    window->setObjectName(QStringLiteral("pluginContainerFakeParent"));
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_TRUE(quit.isAccepted());
    EXPECT_EQ(window->property("asked").toInt(), 1);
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

// Back from a secondary window of the editor (a click in it made it the active one), the main
// window answers the pointer at once, as a person finds it with the X server's mouse: the tool
// column's label shows while the pointer rests on its entry, without a click into the window first,
// and a double click on an instance opens its palette; three times over.
TEST(ArbeloWindow, BackFromASecondaryWindowTheMainWindowShowsHoverLabelsAndTakesDoubleClicks)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !X11TestInput::open())
        GTEST_SKIP() << "needs an X server with the test extension (run through run_with_xvfb.sh)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pump.ombsystem"));
    ASSERT_TRUE(writeText(path, PUMP_DOCUMENT));
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(Arbelo::instance()->openSystem(path));
    QQuickItem* entry = main.shown(QStringLiteral("newClassInstanceButton"));
    QQuickItem* pump = main.shown(QStringLiteral("instance_pump"), 5000);
    ASSERT_TRUE(entry && pump);
    QQuickItem* label = findItem(entry, QStringLiteral("toolBarLabel"));
    ASSERT_NE(label, nullptr);
    QTest::qWait(500); // (the opened document is fitted into the view)

    // A secondary window over the main window's right part, clear of the tool column and the pump.
    QQuickWindow secondary;
    secondary.setColor(QColor(QStringLiteral("#2e7d32")));
    secondary.resize(260, 200);
    const QRect mainArea = main.window->geometry();
    secondary.setPosition(mainArea.right() - 300, mainArea.bottom() - 240);
    secondary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&secondary));
    const QPoint onEntry = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(xClick(&secondary, secondary.contentItem()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return secondary.isActive(); }, 2000));
        // The pointer comes onto the entry as a hand moves it.
        const QPoint from = onEntry + QPoint(300, 120);
        for (int step = 0; step <= 10; ++step)
            xMoveTo(main.window, from + (onEntry - from) * step / 10);
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->isVisible(); }, 2000)) << "no label on the hovered entry";
        if (round == 1)
            main.grab("arbelo_hover_label_after_secondary_window.png");
        ASSERT_TRUE(xClick(main.window, pump, 2));
        EXPECT_NE(main.shown(QStringLiteral("palette_pump"), 2000), nullptr) << "the double click did not open the palette";
        if (round == 1)
            main.grab("arbelo_double_click_after_secondary_window.png");
        SystemViewManager::instance()->closeAllPalettes();
    }
    secondary.hide();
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
    ASSERT_TRUE(Arbelo::instance()->openSystem(path));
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
    ASSERT_TRUE(Arbelo::instance()->openSystem(path));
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

// The document's keys work from the editor's secondary windows as from the main window, and
// Escape closes those windows (a window manager's close button may be missing): keys pressed on
// the X keyboard while the library, the events and timeline or the conflicts window is active.
TEST(ArbeloWindow, TheDocumentsKeysWorkFromSecondaryWindowsAndEscapeClosesThem)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !X11TestInput::open())
        GTEST_SKIP() << "needs an X server with the test extension (run through run_with_xvfb.sh)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pump.ombsystem"));
    const QByteArray empty = R"({"library": {"classes": [{"uuid": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
        "className": "Pump", "package": "plant", "plugin": "ruvidevi_class", "definition": {"name": "Pump",
        "inputs": [{"name": "flow", "type": "DOUBLE"}]}}]}, "systemViews": [{"name": "Main view", "children": []}]})";
    MainWindow main;
    ASSERT_TRUE(main.start());
    // The platform's keys of a standard entry (letter keys), as the menus show them.
    const auto pressStandardKey = [](QKeySequence::StandardKey standard) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(standard);
        ASSERT_FALSE(bindings.isEmpty());
        const QKeyCombination keys = bindings.constFirst()[0];
        QStringList modifiers;
        if (keys.keyboardModifiers() & Qt::ControlModifier)
            modifiers << QStringLiteral("Control_L");
        if (keys.keyboardModifiers() & Qt::ShiftModifier)
            modifiers << QStringLiteral("Shift_L");
        xKey(QKeySequence(keys.key()).toString().toLower(), modifiers);
    };
    // How much of a rectangle differs between two pictures of the screen.
    const auto changed = [](const QImage& one, const QImage& other, const QRect& area) {
        int differing = 0;
        int all = 0;
        for (int y = area.top(); y <= area.bottom(); y += 4)
            for (int x = area.left(); x <= area.right(); x += 4, ++all)
                differing += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
        return all > 0 ? double(differing) / all : 0.0;
    };
    PluginManager* plugins = PluginManager::instance();
    const auto openExtension = [plugins](const QString& name) {
        return [plugins, name] {
            AbstractArbeloModulePlugin* plugin = plugins->getExtensionPlugin(name);
            ASSERT_NE(plugin, nullptr);
            plugin->open();
        };
    };
    const struct
    {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"library", [&] { ASSERT_TRUE(xClick(main.window, main.shown(QStringLiteral("libraryButton")))); }},
        {"timeline", openExtension(ReservedExtensions::EVENTS_AND_TIMELINE)},
        {"conflicts", openExtension(ReservedExtensions::CONFLICTS)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeText(path, empty) && Arbelo::instance()->openSystem(path));
        QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
        ASSERT_NE(workspace, nullptr);
        ASSERT_TRUE(main.activate());
        const QList<QWindow*> before = QGuiApplication::topLevelWindows();
        c.open();
        QWindow* opened = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWindow* window : QGuiApplication::topLevelWindows())
                if (!before.contains(window) && window->isVisible() && window->width() > 100 && window->isActive())
                    opened = window;
            return opened != nullptr;
        }, 5000)) << "no secondary window active";
        QPointer<QWindow> secondary(opened);
        QTest::qWait(300);

        // Undo and redo: an instance made in the main window comes and goes.
        const QPointF at = workspace->mapToScene(QPointF(200, 200));
        ASSERT_TRUE(createClassInstance(at.x(), at.y(), QStringLiteral("plant::Pump"),
                                                            QStringLiteral("pump"), false));
        ASSERT_EQ(instancesInCurrentView(), 1);
        ASSERT_TRUE(secondary && secondary->isActive());
        pressStandardKey(QKeySequence::Undo);
        EXPECT_TRUE(QTest::qWaitFor([] { return instancesInCurrentView() == 0; }, 2000)) << "not undone";
        pressStandardKey(QKeySequence::Redo);
        EXPECT_TRUE(QTest::qWaitFor([] { return instancesInCurrentView() == 1; }, 2000)) << "not redone";
        // Save: the file holds the instance, the header no longer says the document changed.
        EXPECT_TRUE(headerTitle(main.window).endsWith(QStringLiteral(" -Edited")));
        pressStandardKey(QKeySequence::Save);
        EXPECT_TRUE(QTest::qWaitFor([&] { return readText(path).contains(QStringLiteral("\"pump\"")); }, 3000)) << "not saved";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !headerTitle(main.window).endsWith(QStringLiteral(" -Edited")); }, 2000));
        ASSERT_TRUE(secondary && secondary->isActive()) << "the window lost the keys";
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect placed = secondary->geometry();
        const QImage shown = screen->grabWindow(0).toImage();
        shown.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_keys_from_%1_window.png").arg(QLatin1String(c.name)));

        // Escape closes it: the main window is seen where it was, and takes the keys again. The
        // timeline's window takes Escape itself (it clears the selection there) and stays open: it
        // is closed as a person closes it otherwise.
        xKey(QStringLiteral("Escape"));
        if (QLatin1String(c.name) == QLatin1String("timeline")) {
            QTest::qWait(300);
            EXPECT_TRUE(secondary && secondary->isVisible()) << "Escape closed the timeline's window";
            if (secondary)
                secondary->close();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return secondary.isNull() || !secondary->isVisible(); }, 3000)) << "still open";
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.window, 3000));
        QTest::qWait(200);
        const QImage after = screen->grabWindow(0).toImage();
        after.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_escape_closed_%1_window.png").arg(QLatin1String(c.name)));
        const QImage mainShown = main.window->grabWindow();
        const QRect inMain = placed.translated(-main.window->position()).intersected(mainShown.rect());
        const QImage screenMain = after.copy(inMain.translated(main.window->position()));
        EXPECT_LT(changed(mainShown.copy(inMain), screenMain, screenMain.rect()), 0.02) << "not the main window there";
        EXPECT_GT(changed(shown, after, placed), 0.1) << "the window was not drawn in front";
    }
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
