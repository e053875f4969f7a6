#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlIncubationController>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QStyleHints>
#include <QSurfaceFormat>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>

#include <ruvidevi.h>

#include "arbeloframework.h"
#include "global/analytics.h"
#include "document/system/systemviewexport.h"
#include "global/applicationrestarter.h"
#include "global/applicationutils.h"
#include "global/arbeloupdater.h"
#include "global/arbelo.h"
#include "global/arbeloapplication.h"
#include "global/arbelosettings.h"
#include "global/arbeloutils.h"
#include "plugins/pluginmanager.h"
#include "global/crashsignalhandler.h"
#include "global/crashtoken.h"
#include "global/killdeadline.h"
#include "global/networkconfiguration.h"
#include "global/testprobe.h"
#include "global/windowgraphics.h"
#include "plugins/pluginmanager.h"
#include "utils/ZkQmlHotReloader.h"
#include "utils/ZkQmlUtils.h"

namespace {

const char* const APPLICATION_VERSION = "4.0.0-409";
constexpr int KILL_SHUTDOWN_LIMIT_S = 5;

// The scene graph's API for a name given with -g; false for names this Qt does not offer.
bool graphicsApiFromName(const QString& name, QSGRendererInterface::GraphicsApi* api)
{
    const QString key = name.toLower();
    if (key == QLatin1String("software"))
        *api = QSGRendererInterface::Software;
    else if (key == QLatin1String("openvg"))
        *api = QSGRendererInterface::OpenVG;
    else if (key == QLatin1String("opengl"))
        *api = QSGRendererInterface::OpenGL;
    else if (key == QLatin1String("direct3d11"))
        *api = QSGRendererInterface::Direct3D11;
    else if (key == QLatin1String("vulkan"))
        *api = QSGRendererInterface::Vulkan;
    else if (key == QLatin1String("metal"))
        *api = QSGRendererInterface::Metal;
    else
        return false;
    return true;
}

// The sample count asked with -a: below 2 (or no number) one sample, any other count as given.
AntialiasingSetting::Value antialiasingFromArgument(const QString& text)
{
    bool ok = false;
    const int samples = text.toInt(&ok);
    if (!ok || samples < 2)
        return AntialiasingSetting::NONE;
    return static_cast<AntialiasingSetting::Value>(samples);
}

// Every Qt message goes to the network library's log (console and log file).
void ombMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    omb_log_level_t level;
    switch (type) {
    case QtDebugMsg: level = OMB_LOG_DEBUG; break;
    case QtInfoMsg: level = OMB_LOG_INFO; break;
    case QtWarningMsg: level = OMB_LOG_WARN; break;
    case QtCriticalMsg: level = OMB_LOG_ERROR; break;
    case QtFatalMsg: level = OMB_LOG_FATAL; break;
    default: return;
    }
    omb_log(level, "ombMessageOutput", "%s (%s:%u, %s)", message.toLocal8Bit().constData(),
            context.file != nullptr ? context.file : "", unsigned(context.line),
            context.function != nullptr ? context.function : "");
}

// The command line's options, in the order the help lists them.
struct CommandLineOptions
{
    QCommandLineOption graphicsApi{{QStringLiteral("g"), QStringLiteral("graphicsapi")},
                                   QCoreApplication::translate("main", "Requests the specified graphics api."),
                                   QCoreApplication::translate("main", "Graphics API (Direct3D11, OpenGL, Metal, etc.)")};
    QCommandLineOption antialiasing{{QStringLiteral("a"), QStringLiteral("antialiasing")},
                                    QCoreApplication::translate("main", "Antialiasing samples"),
                                    QCoreApplication::translate("main", "0 (disabled), 2, 4, etc.")};
    QCommandLineOption device{{QStringLiteral("d"), QStringLiteral("device")},
                              QCoreApplication::translate("main", "Network device"),
                              QCoreApplication::translate("main", "device")};
    QCommandLineOption port{{QStringLiteral("p"), QStringLiteral("port")}, QCoreApplication::translate("main", "Network port"),
                            QCoreApplication::translate("main", "port")};
    QCommandLineOption safe{QStringLiteral("safe"), QCoreApplication::translate("main", "Safe mode")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(Arbelo::APPLICATION_NAME);
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({graphicsApi, antialiasing, device, port, safe});
        parser.addPositionalArgument(QStringLiteral("file"), QCoreApplication::translate("main", "File to open"));
    }
};

void setApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessmark io"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("ruvidevi.local"));
    QCoreApplication::setApplicationName(Arbelo::APPLICATION_NAME);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(APPLICATION_VERSION));
}

// Help and version are printed without a window system (the editor's application object needs a
// display): when the command line asks for them, a plain application parses it, prints and ends
// the process. A command line that turns out to ask for neither (such as "-d -h", a device named
// "-h") goes on to the editor.
void printHelpOrVersionWithoutDisplay(int argc, char* argv[])
{
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break;
        asked = argument == "-h" || argument == "-?" || argument == "--help" || argument == "--help-all"
                || argument == "-v" || argument == "--version";
    }
    if (!asked)
        return;
    QCoreApplication application(argc, argv);
    setApplicationNames();
    QCommandLineParser parser;
    const CommandLineOptions options;
    options.addTo(parser);
    // Unknown options are the editor's to report, as they are without help.
    if (!parser.parse(QCoreApplication::arguments()))
        return;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version")))
        parser.process(application); // prints and ends the process
}

// The six handled signals back to their default action, then the signal raised again: the process
// ends as killed by it (with status 1, were it still there).
[[noreturn]] void endBySignal(int signalNumber)
{
    for (const int handled : {SIGABRT, SIGFPE, SIGILL, SIGINT, SIGSEGV, SIGTERM})
        std::signal(handled, SIG_DFL);
    if (signalNumber > 0)
        std::raise(signalNumber);
    ::_exit(1);
}

// Set once the event loop has returned.
bool g_eventLoopEnded = false;

// exit() called while the event loop runs ends the process at once, as a crash does: with the
// crash marker written and without running the program's static destructors, which would tear
// down objects of the GUI thread on whatever thread called exit(). Xlib and Qt call exit() when
// the connection to the display breaks (on the render thread, too).
void onExitDuringEventLoop()
{
    if (g_eventLoopEnded)
        return;
    CrashToken::writePreparedMarker();
    static const char message[] = "Ruvidevi Arbelo;FATAL;main;exit() called while the editor runs (as when its display is lost): "
                                  "crash marker written, ending now\n";
    (void)!::write(STDERR_FILENO, message, sizeof(message) - 1);
    ::_exit(1);
}

// The window's content is made asynchronously while the loading screen shows: in slices of 120 ms
// between two turns of the event loop (the loading screen goes on turning), rather than in the few
// milliseconds of each frame that Qt Quick's own controller gives it, which under a software
// renderer stretched the start over seconds. Each turn of the loop that draws a frame of the
// loading screen waits for the render thread (a software renderer on a busy machine takes tens of
// milliseconds a frame): slices shorter than that left the content most of the time waiting.
class SlicedIncubationController : public QQmlIncubationController
{
public:
    SlicedIncubationController()
    {
        _timer.setInterval(4);
        QObject::connect(&_timer, &QTimer::timeout, &_timer, [this] { incubateFor(SLICE_MS); });
    }

protected:
    void incubatingObjectCountChanged(int count) override
    {
        if (count > 0)
            _timer.start();
        else
            _timer.stop();
    }

private:
    static constexpr int SLICE_MS = 120;
    QTimer _timer;
};

// The window's next frame, handed to `done` on the GUI thread. With OpenGL the frame is read on the
// render thread before it is shown, a band of rows at a time, straight into the picture, which is
// then turned upright in place: the driver resolves the multisampled buffer a band at a time, and
// no second picture is made (Qt's grab holds the pixels read and an upright copy of them, and the
// driver resolves the whole window at once: the grab took twice the memory). The bands are counted
// from the window's top, as the driver lays out its buffer: counted from the bottom, the edges of
// texts came out a shade different from one read of the whole window.
void grabNextFrame(QQuickWindow* window, const std::function<void(const QImage&)>& done)
{
    if (window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL || !window->isExposed()) {
        done(window->grabWindow());
        return;
    }
    // The frame read or, when none comes within a few seconds (the window hidden meanwhile) or its
    // read fails, Qt's grab: whichever claims the picture first.
    const auto claimed = std::make_shared<std::atomic_bool>(false);
    const auto grabInstead = [window, done, claimed] {
        if (!claimed->exchange(true))
            done(window->grabWindow());
    };
    QTimer::singleShot(5000, window, grabInstead);
    QObject::connect(window, &QQuickWindow::afterRendering, window, [window, done, claimed, grabInstead] {
        if (claimed->load())
            return;
        const qreal ratio = window->effectiveDevicePixelRatio();
        QImage image((QSizeF(window->size()) * ratio).toSize(), QImage::Format_RGBA8888_Premultiplied);
        window->beginExternalCommands();
        QOpenGLContext* context = QOpenGLContext::currentContext();
        QOpenGLExtraFunctions* gl = context->extraFunctions();
        for (int stale = 0; stale < 8 && gl->glGetError() != GL_NO_ERROR; ++stale) {
        }
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, context->defaultFramebufferObject());
        constexpr int BAND_ROWS = 64;
        for (int top = 0; top < image.height(); top += BAND_ROWS) {
            const int rows = std::min(BAND_ROWS, image.height() - top), y = image.height() - top - rows;
            gl->glReadPixels(0, y, image.width(), rows, GL_RGBA, GL_UNSIGNED_BYTE,
                             image.bits() + qsizetype(y) * image.bytesPerLine());
        }
        const bool read = gl->glGetError() == GL_NO_ERROR;
        window->endExternalCommands();
        if (!read) {
            QMetaObject::invokeMethod(window, grabInstead, Qt::QueuedConnection);
            return;
        }
        if (claimed->exchange(true))
            return;
        // (OpenGL's rows run from the bottom up.)
        image = std::move(image).mirrored();
        image.setDevicePixelRatio(ratio);
        QMetaObject::invokeMethod(window, [done, image = std::move(image)] { done(image); }, Qt::QueuedConnection);
    }, static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    window->update();
}

} // namespace

int main(int argc, char* argv[])
{
    ArbeloUtils::prepareAllocatorForLargeDocuments();
#if defined(__GLIBC__)
    // Blocks of 128 KB and more (pictures, textures, the software renderer's buffers) are mapped
    // each on its own and given back to the system when freed. By default glibc raises that
    // threshold with each such block freed: the later ones came from its heaps, which kept their
    // pages once they were freed (about 4 MB of the peak with one instance shown).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    printHelpOrVersionWithoutDisplay(argc, argv);

    QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.general = true\nqt.rhi.general = true"));
    qInstallMessageHandler(ombMessageOutput);
    // Every control takes the focus with the tab key (on every platform).
    QGuiApplication::styleHints()->setTabFocusBehavior(Qt::TabFocusAllControls);

    ArbeloApplication app(argc, argv);
    setApplicationNames();
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    QLocale::setDefault(locale);

    omb_set_command_line_from_args(argc, argv);
    omb_agent_set_name(Arbelo::APPLICATION_NAME.toUtf8().constData());
    omb_log_set_console(true);
    omb_log_set_console_level(OMB_LOG_INFO);
    {
        // (The settings tell where they are read from: on the console, at its level.)
        const QString logFolder = ArbeloSettings::instance()->ruvideviSubdirectoryPath(QStringLiteral("logs"), true);
        const QString logFile = QDir(logFolder).filePath(Arbelo::APPLICATION_NAME + QStringLiteral("_v4.log"));
        omb_log_set_file(true, QFile::encodeName(logFile).constData());
    }
    omb_net_raise_sockets_limit();

    QImageReader::setAllocationLimit(1024);
    {
        const int limit = QImageReader::allocationLimit();
        if (limit != 1024)
            qInfo() << "QImage allocation limit overridden by environment variable 'QT_IMAGEIO_MAXALLOC' set to" << limit << "megabytes";
        else
            qInfo() << "QImage allocation limit initialized by default to" << limit << "megabytes";
    }
    if (!CrashSignalHandler::instance()->install())
        qWarning() << "Crash handling is not available";
    // A killed editor ends even when its orderly shutdown gets stuck, or its GUI thread never
    // gets to the signal.
    if (!KillDeadline::install(KILL_SHUTDOWN_LIMIT_S))
        qWarning() << "No time limit on the shutdown after a kill signal";
    ArbeloSettings::instance()->checkValues();
    Analytics::instance()->init();

    QCommandLineParser parser;
    const CommandLineOptions options;
    options.addTo(parser);
    const QCommandLineOption& graphicsApiOption = options.graphicsApi;
    const QCommandLineOption& antialiasingOption = options.antialiasing;
    const QCommandLineOption& deviceOption = options.device;
    const QCommandLineOption& portOption = options.port;
    const QCommandLineOption& safeOption = options.safe;
    parser.process(app);

    if (parser.isSet(safeOption))
        qInfo() << "Safe mode enabled";
    // The file of the command line waits, as a file the system hands over, until the window's
    // content has loaded; further files are ignored.
    const QString fileToOpen = parser.positionalArguments().value(0);
    if (!fileToOpen.isEmpty())
        app.setPendingOpenFileRequest(QUrl::fromLocalFile(QFileInfo(fileToOpen).absoluteFilePath()));
    if (parser.isSet(graphicsApiOption)) {
        const QString name = parser.value(graphicsApiOption);
        QSGRendererInterface::GraphicsApi api;
        if (name.compare(QLatin1String("Direct3D12"), Qt::CaseInsensitive) == 0)
            qWarning() << "The graphics API Direct3D12 is not available in this build; the default is used";
        else if (graphicsApiFromName(name, &api))
            QQuickWindow::setGraphicsApi(api);
    }
    // The device of the command line is chosen, once the default one is, when it is there (the
    // loopback device too); one that is not there is ignored: the editor does not join the
    // network by itself then.
    const bool deviceAvailable =
        parser.isSet(deviceOption) && NetworkConfiguration::instance()->takeStartDevice(parser.value(deviceOption));
    // A port that is no port is not stored (it would stay in the settings and every later
    // connection would fail): the stored one applies and the editor does not join by itself.
    bool portGiven = false;
    if (parser.isSet(portOption)) {
        bool ok = false;
        const uint port = parser.value(portOption).toUInt(&ok);
        if (ok && port > 0 && port <= 65535) {
            NetworkConfiguration::instance()->setcurrentPort(port);
            portGiven = true;
        } else {
            std::fprintf(stderr, "Invalid network port: %s\n", qPrintable(parser.value(portOption)));
        }
    }
    const bool connectAtStart = deviceAvailable && portGiven;

    // A crash (and the restart the window asks for) starts the editor again with the same command
    // line, the file included; the crash marker makes the new copy offer the unsaved work.
    const QStringList restartArguments = QCoreApplication::arguments().mid(1);
    ApplicationRestarter::install(QCoreApplication::applicationFilePath(), restartArguments);

    // The controller: the user folders, the plug-ins, the first document.
    Arbelo* arbelo = Arbelo::instance();

    ArbeloSettings* settings = ArbeloSettings::instance();
    const QString storedVersion = settings->applicationVersion();
    const bool versionChanged = storedVersion != QCoreApplication::applicationVersion();
    if (versionChanged || parser.isSet(safeOption)) {
        if (versionChanged) {
            qInfo().noquote() << QStringLiteral("Application version has changed from '%1' to '%2'")
                                     .arg(storedVersion, QCoreApplication::applicationVersion());
            settings->setapplicationVersion(QCoreApplication::applicationVersion());
        }
        qInfo() << "QML cache might be incompatible: clearing QML cache";
        ZkQmlUtils::instance()->clearCache();
    }

    if (parser.isSet(antialiasingOption))
        settings->setantialiasingSamples(antialiasingFromArgument(parser.value(antialiasingOption)));
    const int samples = int(settings->antialiasingSamples());
    // Qt Quick's render loop asks the platform once whether OpenGL may render on a thread of its
    // own, which makes and tries a context of the default format: asked before that format takes
    // the samples, so that a software renderer (Mesa's llvmpipe under Xvfb) does not compile its
    // multisampled paths for that trial on the GUI thread before the first frame.
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL)
        (void)QOpenGLContext::supportsThreadedOpenGL();
    WindowGraphics::setUp(samples);
    qInfo() << "Using MSAA" << QStringLiteral("%1x").arg(QSurfaceFormat::defaultFormat().samples()) << "(required value is"
            << samples << ")";
    {
        const QQuickWindow::TextRenderType wanted = settings->quickTextRenderType();
        if (wanted != QQuickWindow::textRenderType()) {
            QQuickWindow::setTextRenderType(wanted);
            qInfo().noquote() << "Using text renderer (" + TextRendererSetting::instance()->enumToString(int(wanted)) + ")";
        } else {
            qInfo().noquote() << "Using default text renderer (" + TextRendererSetting::instance()->enumToString(int(wanted))
                                     + ")";
        }
    }
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The fonts the system view's painter draws with are added before any text is shown: adding
    // an application font later makes Qt Quick draw texts already laid out with wrong glyphs.
    SystemViewExport::registerFonts();
    SlicedIncubationController incubationController;
    QQmlApplicationEngine engine;
    engine.setIncubationController(&incubationController);
    // (The framework registers the UI kit's generated components with its own types.)
    ArbeloFramework::instance()->init(&engine);
    ApplicationUtils::registerCustomTypes();
    // QML's warnings, while loading and later, go to the log one per error; they never stop the
    // editor.
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            qWarning() << error.toString();
    });

    QObject::connect(CrashSignalHandler::instance(), &CrashSignalHandler::killRequested, &app, [](int signalNumber) {
        // Killed: the marker so that the next start offers the work back, no new copy; then the
        // signal again, with its default action, ends the process.
        Arbelo::instance()->onApplicationKilled();
        endBySignal(signalNumber);
    });
    // Direct: emitted on the GUI thread, or on the crash handling's own thread while a crashed GUI
    // thread waits in its signal handler.
    QObject::connect(CrashSignalHandler::instance(), &CrashSignalHandler::crashed, &app,
                     [] { Arbelo::instance()->onApplicationCrashed(); }, Qt::DirectConnection);

    // The window's content is loaded from the hot reloader's address, so that it can be loaded
    // again while the editor runs.
    ZkQmlHotReloader* reloader = ZkQmlHotReloader::instance();
    reloader->setengine(&engine);
    reloader->seturl(QUrl(QStringLiteral("qrc:/qml/Main/Content.qml")));
    // ARBELO_QML_SOURCE_DIR=<folder holding qml/> (src/app while developing): the window's files are
    // read from there instead of the resources, and its content is loaded again whenever one of
    // them changes.
    const QString qmlSources = qEnvironmentVariable("ARBELO_QML_SOURCE_DIR");
    if (!qmlSources.isEmpty()) {
        if (QFileInfo(QDir(qmlSources).filePath(QStringLiteral("qml"))).isDir()) {
            reloader->addRootDirPath(QFileInfo(qmlSources).absoluteFilePath());
            reloader->watchDirPath(QDir(QFileInfo(qmlSources).absoluteFilePath()).filePath(QStringLiteral("qml")));
            reloader->start();
            qInfo() << "QML files read from" << qmlSources << "and reloaded when they change";
        } else {
            qWarning() << "ARBELO_QML_SOURCE_DIR" << qmlSources << "holds no qml folder: the resources are used";
        }
    }
    // Updates: a first check, waited for, unless the network is known to be down (then it runs
    // once the main window is made); then every three hours.
    bool blockingCheckMade = false;
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)
        && QNetworkInformation::instance() != nullptr
        && (QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Unknown
            || QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected)) {
        qInfo() << "Device may have no connectivity at all: skipping blocking initial update check";
    } else {
        qInfo() << "Checking for updates...";
        if (ArbeloUpdater::instance()->blockingCheckForUpdates(false))
            qInfo() << "=> A new update is available";
        else
            qInfo() << "=> Application is up to date";
        blockingCheckMade = true;
    }
    ArbeloUpdater::instance()->startAutomaticUpdateChecks(ArbeloUpdater::AUTOMATIC_CHECK_INTERVAL_MS);

    // A main window that cannot be made ends the event loop with -1 as soon as it runs: the steps
    // after it (analytics, the data, the plug-ins) still run.
    const QUrl mainUrl(QStringLiteral("qrc:/qml/main.qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app,
                     [mainUrl, blockingCheckMade](QObject* object, const QUrl& url) {
        if (object == nullptr && url == mainUrl)
            QCoreApplication::exit(-1);
        if (!blockingCheckMade) {
            qInfo() << "Performing asynchronous updates check in background after main QML object creation...";
            ArbeloUpdater::instance()->checkForUpdates(false);
        }
    }, Qt::QueuedConnection);
    engine.load(mainUrl);
    QQuickWindow* window = engine.rootObjects().isEmpty() ? nullptr
                                                           : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());

    if (window != nullptr)
        TestProbe::installIfAsked(window);


    // With a file to open, the editor joins the network once the file is open, so that the running
    // agents meet the document's instances.
    if (connectAtStart && fileToOpen.isEmpty()) {
        qInfo() << "Autoconnect to ruvidevi using CLI network arguments";
        NetworkConfiguration::instance()->connectToRuvidevi();
    }
    // The window tells the controller when it starts (the crash marker is read) and when its
    // content has loaded (the pending file is asked for, or the last session opened); with a file
    // the editor joins the network once that file is open.
    arbelo->setautoconnect(connectAtStart && !fileToOpen.isEmpty());

    // ARBELO_SCREENSHOT=<file.png>: once the document is shown, the window is written there and the
    // editor quits (used by scripts/run.sh without a display).
    const QString screenshotPath = qEnvironmentVariable("ARBELO_SCREENSHOT");
    if (!screenshotPath.isEmpty() && window != nullptr) {
        const auto writeScreenshot = [screenshotPath](const QImage& image) {
            if (image.isNull() || !image.save(screenshotPath))
                std::fprintf(stderr, "The screenshot could not be written to %s\n", qPrintable(screenshotPath));
            else
                std::printf("Screenshot: %s\n", qPrintable(screenshotPath));
            std::fflush(stdout);
            Arbelo::instance()->clear();
            QCoreApplication::exit(0);
        };
        // Once the window's content has come in and the document given at start is open, fitted in
        // view (at most 20 s, then as it is), and its loading screen faded.
        auto opened = std::make_shared<bool>(fileToOpen.isEmpty());
        const auto markOpened = [opened] { *opened = true; };
        QObject::connect(arbelo, &Arbelo::systemDocumentOpened, window, markOpened);
        QObject::connect(arbelo, &Arbelo::openFileErrorPopup, window, markOpened);
        QObject::connect(arbelo, &Arbelo::openDetailedFileErrorPopup, window, markOpened);
        auto* contentWatch = new QTimer(window);
        QObject::connect(contentWatch, &QTimer::timeout, window,
                         [window, contentWatch, writeScreenshot, opened, waited = 0]() mutable {
            waited += 100;
            if ((!window->property("contentReady").toBool() || !*opened) && waited < 20000)
                return;
            contentWatch->stop();
            // "Shown" a moment before the grab: a measure of the editor's memory can tell what the
            // grab (the window read back and its copies) adds.
            QTimer::singleShot(1500, window, [window, writeScreenshot] {
                std::printf("Shown\n");
                std::fflush(stdout);
                QTimer::singleShot(300, window, [window, writeScreenshot] { grabNextFrame(window, writeScreenshot); });
            });
        });
        contentWatch->start(100);
    }

    // ARBELO_FIRST_FRAME_EXIT=1: once the document given at start is open, the next frame drawn
    // is announced on the standard output ("First frame") and the editor quits (benchmarks).
    if (qEnvironmentVariableIntValue("ARBELO_FIRST_FRAME_EXIT") == 1 && window != nullptr) {
        const auto nextFrameExits = [window] {
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
                std::printf("First frame\n");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            }, Qt::SingleShotConnection);
            window->update();
        };
        // (The file opens once the window's content has loaded.)
        if (fileToOpen.isEmpty())
            QTimer::singleShot(0, window, nextFrameExits);
        else
            QObject::connect(arbelo, &Arbelo::systemDocumentOpened, window, nextFrameExits, Qt::SingleShotConnection);
    }

    qInfo().noquote() << "Starting" << Arbelo::APPLICATION_NAME << APPLICATION_VERSION << "with processID"
                      << QCoreApplication::applicationPid();
    // (On the application's aboutToQuit the controller stores the session, leaves the network and
    // tells the framework.)
    // Registered last, so that it runs first when exit() is called.
    std::atexit(onExitDuringEventLoop);
    const int result = app.exec();
    g_eventLoopEnded = true;

    // A new copy when the window asked for a restart; the maintenance tool's updater after a quit
    // for an update.
    ApplicationRestarter::restartOrExit(result);
    qInfo() << "Quitting application with exit code" << result;
    if (ApplicationRestarter::isRestartingForUpdate())
        ArbeloUpdater::instance()->startUpdaterInBackground();
    Analytics::instance()->applicationExit(result);
    arbelo->clearDataBeforeApplicationExit();
    // Extension windows (widgets among them) go while the application object still exists.
    PluginManager::instance()->unloadPlugins();
    return result;
}
