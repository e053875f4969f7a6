/*
 * Asks an external maintenance tool whether updates exist, and starts that tool as the updater.
 * Manual, blocking and timed checks all meet in _checkForUpdates(), which gets the tool's path,
 * runs the process on the calling thread or on the thread pool, and publishes the answer through
 * the flags on the object's own thread. The path is looked up once and then shared by checks and
 * updater start.
 */
#include "global/arbeloupdater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <atomic>

#include "global/arbelosettings.h"

const QString ArbeloUpdater::TOOL_PATH_KEY = QStringLiteral("updates/maintenanceToolPath");

namespace {

// Atomic because a check on the thread pool reads it while another thread may set it.
std::atomic<int> s_checkTimeoutMs{30000};

// Runs the task on the thread pool and hands its result to the callback on the parent's thread.
template <typename T, typename Task, typename Callback>
void ArbeloUpdater_runInParallel(QObject* parent, Task task, Callback callback)
{
    Q_ASSERT(parent != nullptr);
    auto* watcher = new QFutureWatcher<T>(parent);
    // The parent is the connection's context, so the callback runs on its thread and is dropped if
    // the parent is destroyed first.
    QObject::connect(watcher, &QFutureWatcher<T>::finished, parent, [watcher, callback] {
        const T result = watcher->result();
        // Deleted later, since the watcher is still emitting the signal handled here.
        watcher->deleteLater();
        callback(result);
    });
    // Set after the connection, or a task that ends at once could finish unheard.
    watcher->setFuture(QtConcurrent::run(task));
}

// The editor runs only a regular executable file that no one but its owner may change.
bool isRunnableTool(const QFileInfo& info)
{
    // On Unix, mode 0755 passes, while 0775 and 0757 fail on their extra write bit.
    return info.isFile() && info.isExecutable()
           && !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// The tool's path as configured (beside the program unless the settings name another).
QString configuredToolPath()
{
    const QString besideProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ruvidevi-maintenance"));
    return ArbeloSettings::instance()->value(ArbeloUpdater::TOOL_PATH_KEY, besideProgram).toString();
}

} // namespace

ArbeloUpdater* ArbeloUpdater::instance()
{
    static ArbeloUpdater s_instance;
    return &s_instance;
}

QObject* ArbeloUpdater::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

ArbeloUpdater::ArbeloUpdater()
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _timer.setSingleShot(false);
    connect(&_timer, &QTimer::timeout, this, &ArbeloUpdater::_onCheckForUpdaterTimerTimeout);
    _checkIfAvailable();
}

void ArbeloUpdater::setCheckTimeout(int milliseconds)
{
    s_checkTimeoutMs = milliseconds;
}

namespace {
// The tool as the first look found it: the path configured, and the tool's path when it may be run.
struct ToolPath
{
    // Needed beside the paths: an empty runnable may also be the result of a finished look.
    bool computed = false;
    QString configured;
    QString canonical; // empty when no file was there
    QString runnable;
};

ToolPath& toolPath()
{
    static ToolPath s_toolPath;
    return s_toolPath;
}

// The warning of a check that finds no tool to run.
void warnNoTool()
{
    const ToolPath& tool = toolPath();
    if (tool.canonical.isEmpty())
        qWarning() << "Failed to check for updates:" << tool.configured << "does not exist";
    else
        qWarning() << "The maintenance tool" << tool.canonical << "is not run: not an executable file, or writable by others";
}
} // namespace

QString ArbeloUpdater::updaterExe()
{
    // Returns before computed is set, so a call made too early does not fix an empty result for
    // good.
    if (QCoreApplication::instance() == nullptr) {
        qWarning() << "QGuiApplication does not exist";
        return {};
    }
    ToolPath& tool = toolPath();
    if (!tool.computed) {
        // A failed look is remembered too: a tool installed or configured later is not noticed
        // until the cache is reset.
        tool.computed = true;
        tool.configured = configuredToolPath();
        // Links are resolved first, so the permissions tested belong to the very file that is
        // started. The result is empty when the file does not exist.
        tool.canonical = QFileInfo(tool.configured).canonicalFilePath();
        if (!tool.canonical.isEmpty() && isRunnableTool(QFileInfo(tool.canonical)))
            tool.runnable = tool.canonical;
    }
    return tool.runnable;
}

void ArbeloUpdater::forgetToolPathForTests()
{
    toolPath() = ToolPath();
}

QString ArbeloUpdater::_checkIfAvailable()
{
    const QString tool = updaterExe();
    // The cached path can outlive its file, so existence is asked again each time.
    _setavailable(!tool.isEmpty() && QFileInfo::exists(tool));
    return _available ? tool : QString();
}

void ArbeloUpdater::startAutomaticUpdateChecks(int intervalMs)
{
    // Restarting while checks are on turns the flag off and on again, so listeners hear both
    // changes. The first timed check comes after one full interval.
    stopAutomaticUpdateChecks();
    _setautomatic(true);
    _timer.start(intervalMs);
}

void ArbeloUpdater::stopAutomaticUpdateChecks()
{
    if (_timer.isActive())
        _timer.stop();
    _setautomatic(false);
}

void ArbeloUpdater::checkForUpdates(bool notifyResult)
{
    _checkForUpdates(false, notifyResult);
}

bool ArbeloUpdater::blockingCheckForUpdates(bool notifyResult)
{
    // Holds the caller until the process ends: with the default timeout up to about 30 s, plus 1 s
    // after a kill. With no tool to run, the value returned is still that of the last finished
    // check.
    _checkForUpdates(true, notifyResult);
    return _hasUpdates;
}

void ArbeloUpdater::_onCheckForUpdaterTimerTimeout()
{
    _checkForUpdates(false, false);
}

void ArbeloUpdater::_checkForUpdates(bool blocking, bool notifyResult)
{
    const QString tool = _checkIfAvailable();
    if (tool.isEmpty()) {
        // Said at every check.
        if (QCoreApplication::instance() != nullptr)
            warnNoTool();
        return;
    }
    _setchecking(true);
    const auto finish = [this, notifyResult](bool answer) {
        // The answer is set before checking ends, so whoever reacts to the end of checking reads
        // the new hasUpdates.
        _sethasUpdates(answer);
        _setchecking(false);
        if (notifyResult)
            Q_EMIT checkForUpdatesFinished(answer);
    };
    if (blocking)
        finish(_performCheck(tool));
    else
        ArbeloUpdater_runInParallel<bool>(this, [tool] { return _performCheck(tool); }, finish);
}

bool ArbeloUpdater::_performCheck(const QString& tool)
{
    // Created on the thread that uses it; the waiting calls need no event loop there.
    QProcess process;
    process.setProgram(tool);
    process.setArguments({QStringLiteral("ch")});
    // Error output stays apart and cannot be mistaken for the answer.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadWrite);
    // The tool meets the end of its input instead of waiting for some.
    process.closeWriteChannel();
    // The result is not looked at: a tool that fails to start leaves empty output, hence no
    // updates, and after a timeout whatever was printed so far still counts.
    process.waitForFinished(s_checkTimeoutMs);
    const QByteArray output = process.readAllStandardOutput();
    qInfo().noquote() << "Check update command output:" << QString::fromLocal8Bit(output);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Gives the killed process a moment to end before the QProcess is destroyed.
        process.waitForFinished(1000);
    }
    return output.contains("<updates>");
}

bool ArbeloUpdater::startUpdaterInBackground() const
{
    const QString tool = updaterExe();
    // Detached, so the updater goes on when the editor exits. An empty path skips the start and
    // counts as a failure.
    const bool started = !tool.isEmpty()
                         && QProcess::startDetached(tool, {QStringLiteral("--start-updater")}, QDir::currentPath());
    if (started)
        qInfo() << "Updater process started";
    else
        qCritical() << "Updater process could not start!";
    return started;
}

void ArbeloUpdater::_setFlag(bool& flag, bool value, void (ArbeloUpdater::*notify)())
{
    // An unchanged value emits nothing, and the flag is written before the signal, so handlers
    // read the new value.
    if (flag != value) {
        flag = value;
        Q_EMIT(this->*notify)();
    }
}

void ArbeloUpdater::_setavailable(bool value)
{
    _setFlag(_available, value, &ArbeloUpdater::availableChanged);
}

void ArbeloUpdater::_setautomatic(bool value)
{
    _setFlag(_automatic, value, &ArbeloUpdater::automaticUpdateChecksEnabledChanged);
}

void ArbeloUpdater::_setchecking(bool value)
{
    _setFlag(_checking, value, &ArbeloUpdater::checkingUpdatesChanged);
}

void ArbeloUpdater::_sethasUpdates(bool value)
{
    _setFlag(_hasUpdates, value, &ArbeloUpdater::hasUpdatesChanged);
}
