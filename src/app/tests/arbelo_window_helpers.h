// Driving the editor's windows as a person does: items found by name or shown text, clicks,
// menus opened entry by entry, Qt's file dialogs answered by typing.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtDebug>

#include <functional>

#include "arbeloframework.h"
#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/applicationutils.h"
#include "global/arbelo.h"
#include "global/arbeloapplication.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "utils/ZkQmlHotReloader.h"
#ifdef NETWORK_PEER_PATH
#include "network_test_support.h"
#endif
#include "x11_test_input.h"

namespace arbelo_test {

// A test program's settings, crash markers and folders stay in a private home (call before the
// application object exists); without an X server the windows are offscreen.
inline void usePrivateHome(const QString& home)
{
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

inline void clickItem(QQuickWindow* window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// A text as shown: without its mnemonic markers ("&Edit" shows "Edit", "V&&V" shows "V&V").
inline QString withoutMnemonics(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The shown item (a menu entry, a button) whose text is the given one (mnemonic markers aside).
inline QQuickItem* findShownText(QQuickItem* root, const QString& text)
{
    if (!root->isVisible())
        return nullptr;
    const QString shown = root->property("text").toString();
    if ((shown == text || withoutMnemonics(shown) == text || withoutMnemonics(shown) == withoutMnemonics(text))
        && root->width() > 0 && root->height() > 0)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findShownText(child, text))
            return found;
    }
    return nullptr;
}

// Opens menus and submenus by clicking their entries, as a person does.
inline bool clickThrough(QQuickWindow* window, const QStringList& texts)
{
    for (const QString& text : texts) {
        QQuickItem* item = nullptr;
        if (!QTest::qWaitFor([&] { return (item = findShownText(window->contentItem(), text)) != nullptr; }, 3000))
            return false;
        QTest::qWait(150); // the menu's opening transition
        QTest::mouseMove(window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        clickItem(window, item);
    }
    return true;
}

// Whether the last file dialog answered was asked for as Qt's own dialog (rather than the
// platform's, which is Qt's own where the platform offers none).
inline bool g_fileDialogForcedToQtsOwn = false;

// Answers the next file dialog, once it is shown: types the path, closes the completion list
// when it opened over the field (it would take the Return), then Return until that dialog is
// gone. Keeps the name the dialog proposed; then() runs once it is answered (for a dialog that
// follows).
inline void answerFileDialog(const QString& typed, bool* seen, QString* proposed = nullptr,
                      std::function<void()> then = nullptr)
{
    auto* poll = new QTimer;
    auto* deadline = new QElapsedTimer;
    auto* typedInto = new QPointer<QFileDialog>;
    auto* typedYet = new bool(false);
    deadline->start();
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, typedInto, typedYet, typed, seen, proposed, then] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QLineEdit* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        const bool done = *typedYet ? (typedInto->isNull() || dialog != *typedInto) : deadline->elapsed() > 60000;
        if (done) {
            poll->stop();
            poll->deleteLater();
            delete deadline;
            delete typedInto;
            delete typedYet;
            if (then)
                then();
            return;
        }
        if (field == nullptr)
            return;
        if (!*typedYet) {
            *typedYet = true;
            *typedInto = dialog;
            *seen = true;
            g_fileDialogForcedToQtsOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
            if (proposed)
                *proposed = field->text();
            field->selectAll();
            QTest::keyClicks(field, typed);
            return;
        }
        QWidget* completions = field->completer() ? field->completer()->popup() : nullptr;
        if (qEnvironmentVariableIsSet("ARBELO_TEST_DEBUG_DIALOG"))
            qWarning() << "dialog" << dialog->windowTitle() << "field" << field->text() << "popup"
                       << (completions && completions->isVisible()) << "focus" << QApplication::focusWidget();
        if (completions && completions->isVisible())
            QTest::keyClick(completions, Qt::Key_Escape);
        else if (field->text().isEmpty())
            // An open dialog may take the first Return to go into the typed path's folder
            // (emptying the field): the path is typed again there.
            QTest::keyClicks(field, typed);
        else
            QTest::keyClick(field, Qt::Key_Return);
    });
    poll->start(100);
}

inline QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// A document of one plain instance, "pump", of a library class.
inline const QByteArray PUMP_DOCUMENT = R"({"library": {"classes": [{"uuid": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
    "className": "Pump", "package": "plant", "plugin": "ruvidevi_class", "definition": {"name": "Pump",
    "inputs": [{"name": "flow", "type": "DOUBLE"}]}}]}, "systemViews": [{"name": "Main view", "children": [
    {"uuid": "9d7e6c5b-4a39-4281-9f0e-1d2c3b4a5f60", "class": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
     "name": "pump", "x": 60, "y": 60, "width": 200, "height": 100}]}]})";

inline bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The example document as this program can read it: the editor's plug-ins are not loaded here,
// so the extension data and the instances they would read are left out (its views stay). A file
// with parts the program cannot read opens repaired, with a popup, and counts as changed.
inline bool writeExampleWithoutPlugins(const QString& path)
{
    QJsonObject example = QJsonDocument::fromJson(readText(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem")).toUtf8()).object();
    example.remove(QStringLiteral("extensions"));
    QJsonArray views;
    for (const QJsonValue& view : example.value(QStringLiteral("systemViews")).toArray()) {
        QJsonObject emptied = view.toObject();
        emptied.remove(QStringLiteral("children"));
        emptied.remove(QStringLiteral("links"));
        views.append(emptied);
    }
    example.insert(QStringLiteral("systemViews"), views);
    return !views.isEmpty() && writeText(path, QJsonDocument(example).toJson());
}

// The open document's name (none without a document), whether it has unsaved changes, its views'
// names and the current one's, as the document handler tells them.
inline QString documentName()
{
    const SystemDocument* document = SystemDocumentHandler::instance()->document();
    return document != nullptr ? document->name() : QString();
}
inline bool hasChanges()
{
    return SystemDocumentHandler::instance()->hasChanges();
}
inline QStringList systemViewNames()
{
    QStringList names;
    if (const SystemDocument* document = SystemDocumentHandler::instance()->document()) {
        for (const SystemView* view : document->systemViews())
            names << view->name();
    }
    return names;
}
inline QString currentSystemViewName()
{
    return SystemDocumentHandler::instance()->currentSystemViewName();
}
// A new view of the open document made the current one, in one undo step.
inline void createSystemView()
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (document == nullptr)
        return;
    UndoRedo::instance()->beginMacro(QStringLiteral("New system view"));
    if (SystemView* view = document->getSystemViewForUUID(SystemDocumentHandler::instance()->createSystemView()))
        SystemViewManager::instance()->selectSystemView(view);
    UndoRedo::instance()->endMacro();
}
// The view of that name made the current one (nothing without one).
inline void selectSystemView(const QString& name)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (SystemView* view = document != nullptr ? document->getSystemViewWithName(name) : nullptr)
        SystemDocumentHandler::instance()->selectSystemView(view);
}

// The document as the header shows it: its name, and " -Edited" while it has unsaved changes.
inline QString headerTitle(QQuickWindow* window)
{
    QQuickItem* name = findItem(window->contentItem(), QStringLiteral("documentNameLabel"));
    QQuickItem* edited = findItem(window->contentItem(), QStringLiteral("editedLabel"));
    if (name == nullptr || edited == nullptr)
        return QStringLiteral("(no header)");
    return name->property("text").toString() + (edited->isVisible() ? QStringLiteral(" -Edited") : QString());
}

// The main window's content file, as start-up gives it to the hot reloader.
inline const QUrl CONTENT_URL(QStringLiteral("qrc:/qml/Main/Content.qml"));

// Loads the main window with its content from `content` on the engine; the window, or null when
// main.qml could not be loaded.
// Closes a main window at the end of a test as once its question is answered: without the
// application's quit that a close asks for (it would close the next test's windows).
inline void closeMainWindow(QQuickWindow* window)
{
    window->setProperty("closeAccepted", true);
    window->close();
}

// A view added through the views' list, as without the header's own button: the list opened,
// "Create new" clicked, the list closed with Escape.
inline bool addViewThroughList(QQuickWindow* window)
{
    QQuickItem* tabs = findItem(window->contentItem(), QStringLiteral("systemViewTabs"));
    if (tabs == nullptr)
        return false;
    clickItem(window, tabs);
    QQuickItem* create = nullptr;
    if (!QTest::qWaitFor([&] {
            create = findItem(window->contentItem(), QStringLiteral("createSystemViewButton"));
            return create != nullptr && create->isVisible() && create->width() > 0;
        }, 3000))
        return false;
    QTest::qWait(250); // (the list's opening transition)
    clickItem(window, create);
    QTest::qWait(100);
    QTest::keyClick(window, Qt::Key_Escape);
    return QTest::qWaitFor([&] {
        QQuickItem* list = findItem(window->contentItem(), QStringLiteral("systemViewsList"));
        return list == nullptr || !list->isVisible();
    }, 2000);
}

inline QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, const QUrl& content = CONTENT_URL)
{
    ZkQmlHotReloader::instance()->setengine(&engine);
    ZkQmlHotReloader::instance()->seturl(content);
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
}

// Whether the window's content came in, and its loading screen went, within the time.
inline bool waitForContent(QQuickWindow* window, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&] { return window->property("contentReady").toBool()
                                        && window->property("loadingScreenIsHidden").toBool(); }, timeoutMs);
}

// A new empty document, made as the window's "New" makes it (after its 50 ms of busy veil); false
// when it did not come in time.
inline bool newDocument(int timeoutMs = 5000)
{
    Arbelo* arbelo = Arbelo::instance();
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
    Q_EMIT arbelo->createNewSystem();
    return QTest::qWaitFor([&] { return opened.count() > 0 && !arbelo->isBusy(); }, timeoutMs);
}

// The main window on an empty document.
struct MainWindow
{
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;

    bool start()
    {
        // The window's quit (QML's Qt.quit()) reaches the application as its quit event, which the
        // application's quit sends only inside exec().
        QObject::connect(&engine, &QQmlEngine::quit, QCoreApplication::instance(), [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        }, Qt::QueuedConnection);
        ArbeloFramework::instance()->init(&engine);
        ApplicationUtils::registerCustomTypes();
        if (!newDocument())
            return false;
        // A new view starts where the last one was: each window starts from the plain view.
        SystemViewManager::instance()->settargetZoom(1.0);
        SystemViewManager::instance()->settargetOriginX(0);
        SystemViewManager::instance()->settargetOriginY(0);
        window = loadMainWindow(engine);
        if (window == nullptr || !waitForContent(window))
            return false;
        return activate();
    }
    // Active again (a dialog of Qt's widgets that closed leaves no window active under Xvfb), and
    // past the time in which a click is taken as the one that activated it.
    bool activate()
    {
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        QTest::qWait(int(ArbeloApplication::ACTIVATION_CLICK_MS) + 50);
        return true;
    }
    QQuickItem* shown(const QString& name, int timeoutMs = 3000)
    {
        QQuickItem* item = nullptr;
        (void)QTest::qWaitFor([&] {
            item = findItem(window->contentItem(), name);
            return item && item->isVisible() && item->width() > 0;
        }, timeoutMs);
        return item && item->isVisible() ? item : nullptr;
    }
    void grab(const char* name)
    {
        QTest::qWait(300); // transitions
        window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/") + QLatin1String(name));
    }
    ~MainWindow()
    {
        if (window != nullptr)
            closeMainWindow(window);
    }
};

// A drag from outside the window carrying this data, entered and moved onto a point of the
// window (as the window system delivers it); true when the window takes it there.
inline bool dragOnto(QQuickWindow* window, QMimeData* mime, const QPoint& point)
{
    QDragEnterEvent enter(point, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    return move.isAccepted();
}

inline void dragLeaves(QQuickWindow* window)
{
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &leave);
}

// The drag moved onto the point and released there; true when the window took the drop (a drag
// it refuses leaves again).
inline bool dropOnto(QQuickWindow* window, QMimeData* mime, const QPoint& point)
{
    if (!dragOnto(window, mime, point)) {
        dragLeaves(window);
        return false;
    }
    QDropEvent drop(QPointF(point), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

// Instances at the root of the open document's current view (-1 without one).
// An instance of the library's class of that path, else of a new class of that path (grey, the
// class icon), at a point of the window, in one undo step: what the create-instance popup's OK
// asks for.
inline bool createClassInstance(double x, double y, const QString& path, const QString& name, bool isAgent)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (document == nullptr)
        return false;
    SystemViewManager* manager = SystemViewManager::instance();
    for (Class* classObject : document->library()->classesList()) {
        if (classObject != nullptr && classObject->fullyQualifiedName() == path)
            return manager->createInstanceFromClassAt(nullptr, x, y, classObject, classObject->color(),
                                                      classObject->icon(), name, isAgent);
    }
    return manager->createClassAndInstanceAt(nullptr, x, y, QString(), path, SystemDocumentColor::GREY,
                                             Class::DEFAULT_ICON, name, isAgent);
}

inline int instancesInCurrentView()
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    return view ? int(view->rootInstance()->instances().size()) : -1;
}

#ifdef NETWORK_PEER_PATH
// The editor's agent on the loopback device of the program's own network namespace, entered by
// the first such suite only: a second entry would leave the network library's threads behind.
class EditorOnLoopback : public NetworkTest::LoopbackEditorTest
{
protected:
    static void SetUpTestSuite()
    {
        if (s_port == 0)
            NetworkTest::LoopbackEditorTest::SetUpTestSuite();
    }
};
#endif

// The X server's own mouse and keyboard (its test extension), as a person's devices: the events
// reach the window the server gives them to, through the window system. Each waits until the
// window has handled what was sent.
inline void xSettle(int waitMs = 30)
{
    X11TestInput::sync();
    QTest::qWait(waitMs);
}
inline void xMoveTo(QQuickWindow* window, const QPointF& scenePoint)
{
    const QPoint global = window->mapToGlobal(scenePoint.toPoint());
    X11TestInput::moveTo(global.x(), global.y());
    xSettle(8);
}
// Clicks (or double-clicks) the middle of an item once a frame shows it where it is.
inline bool xClick(QQuickWindow* window, QQuickItem* item, int clicks = 1)
{
    if (item == nullptr || !X11TestInput::open())
        return false;
    window->update();
    QTest::qWait(50);
    xMoveTo(window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    for (int i = 0; i < clicks; ++i) {
        X11TestInput::press();
        X11TestInput::release();
        xSettle(i + 1 < clicks ? 40 : 60);
    }
    return true;
}
// A key by its X name ("Return", "Escape", "n"), with modifiers held ("Control_L").
inline void xKey(const QString& name, const QStringList& modifiers = {})
{
    X11TestInput::open();
    X11TestInput::key(name, modifiers);
    xSettle(60);
}
inline void xType(const QString& text)
{
    X11TestInput::open();
    X11TestInput::type(text);
    xSettle(60);
}

#define NEEDS_DISPLAY()                                                                                                \
    if (qEnvironmentVariableIsEmpty("DISPLAY"))                                                                        \
    GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)"

} // namespace arbelo_test
