#pragma once

#include <QObject>
#include <QTimer>

class QQmlEngine;
class QJSEngine;

// Asks the maintenance tool installed with the editor whether updates exist ("ch": its output
// holds "<updates>" when there are), at start, periodically and on request; starts it in updater
// mode ("--start-updater") when the editor quits for an update. The editor itself downloads
// nothing. GUI thread; the tool runs on the thread pool for background checks.
class ArbeloUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool automaticUpdateChecksEnabled READ automaticUpdateChecksEnabled NOTIFY automaticUpdateChecksEnabledChanged)
    Q_PROPERTY(bool checkingUpdates READ checkingUpdates NOTIFY checkingUpdatesChanged)
    Q_PROPERTY(bool hasUpdates READ hasUpdates NOTIFY hasUpdatesChanged)

public:
    static constexpr int AUTOMATIC_CHECK_INTERVAL_MS = 3 * 3600 * 1000;
    // The settings key of the tool's path (by default "ruvidevi-maintenance" beside the program).
    static const QString TOOL_PATH_KEY;

    static ArbeloUpdater* instance();
    static QObject* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool available() const { return _available; }
    bool automaticUpdateChecksEnabled() const { return _automatic; }
    bool checkingUpdates() const { return _checking; }
    bool hasUpdates() const { return _hasUpdates; }

    void startAutomaticUpdateChecks(int intervalMs);
    void stopAutomaticUpdateChecks();
    int automaticCheckInterval() const { return _timer.interval(); }
    Q_INVOKABLE void checkForUpdates(bool notifyResult);
    bool blockingCheckForUpdates(bool notifyResult);
    bool startUpdaterInBackground() const;

    // The tool's path, computed at the first call made while an application object exists and
    // kept for the process (a tool missing then stays unavailable until the editor starts again);
    // empty when there is no tool there or it is not one the editor may run.
    static QString updaterExe();
    // Forgets the computed path, so that the next call looks again (tests).
    static void forgetToolPathForTests();
    // The longest wait for the tool's answer (30 s; shorter in tests).
    static void setCheckTimeout(int milliseconds);

Q_SIGNALS:
    void availableChanged();
    void automaticUpdateChecksEnabledChanged();
    void checkingUpdatesChanged();
    void hasUpdatesChanged();
    void checkForUpdatesFinished(bool hasUpdate);
    void openUpdateAvailablePopup();

private Q_SLOTS:
    void _onCheckForUpdaterTimerTimeout();

private:
    ArbeloUpdater();
    // Refreshes `available`; the tool's path when it is available, else empty.
    QString _checkIfAvailable();
    void _checkForUpdates(bool blocking, bool notifyResult);
    static bool _performCheck(const QString& tool);
    void _setFlag(bool& flag, bool value, void (ArbeloUpdater::*notify)());
    void _setavailable(bool value);
    void _setautomatic(bool value);
    void _setchecking(bool value);
    void _sethasUpdates(bool value);

    bool _available = false;
    bool _automatic = false;
    bool _checking = false;
    bool _hasUpdates = false;
    QTimer _timer;
};
