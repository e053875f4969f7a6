#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QJSEngine;
class QQmlEngine;

// Usage analytics: turns what the user and the application do into visits, events and a
// keep-alive ping every five minutes, sent through the process's one tracking client to the
// tracking address the build gives (ARBELO_ANALYTICS_URL); a build that gives none sends nothing.
// GUI thread only.
class Analytics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString generalCategory READ generalCategory CONSTANT)
    Q_PROPERTY(QString extensionsCategory READ extensionsCategory CONSTANT)
    Q_PROPERTY(QString systemViewCategory READ systemViewCategory CONSTANT)

public:
    static const QString GENERAL_CATEGORY;
    static const QString EXTENSIONS_CATEGORY;
    static const QString LIBRARY_CATEGORY;
    static const QString SYSTEMVIEW_CATEGORY;
    static constexpr int HEARTBEAT_INTERVAL_MS = 300000;

    // The process's object lives in instance(); a separate one is for tests. Creating it sends a
    // first visit (when tracking is possible). An application object must exist.
    explicit Analytics(QObject* parent = nullptr);
    ~Analytics() override;

    static Analytics* instance();
    static Analytics* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QString generalCategory() const { return _generalCategory; }
    QString extensionsCategory() const { return _extensionsCategory; }
    QString systemViewCategory() const { return _systemViewCategory; }

    bool trackingEnabled() const { return _trackingEnabled; }
    bool heartbeatEnabled() const { return _heartbeatEnabled; }
    void setheartbeatEnabled(bool value);
    bool isHeartbeatRunning() const { return _heartbeatTimer.isActive(); }
    // Whether a tracker exists and tracking is on.
    bool isTrackingPossible() const;

    void init();
    void applicationExit(int exitCode);
    void startHeartbeat();
    void stopHeartbeat();

    // Texts of the machine's description (custom dimensions 5 and 6).
    static QString cpuDescription(const QString& cpuName, int cores);
    static QString physicalMemoryDescription(qint64 bytes);

public Q_SLOTS:
    void trackEvent(const QString& category, const QString& action, const QString& name = QString(), int value = 0);
    void trackPageView(const QString& page);

Q_SIGNALS:
    void trackingEnabledChanged();
    void heartbeatEnabledChanged();

private Q_SLOTS:
    void _onHeartbeatTimeout();

private:
    // The framework's tests point the tracker at a collector of theirs on loopback.
    friend struct AnalyticsTestAccess;
    static QUrl& _testTrackingUrl();
    void _resetHeartbeat();
    void _createTracker();

    bool _trackingEnabled = true;
    bool _heartbeatEnabled = true;
    const QString _generalCategory;
    const QString _extensionsCategory;
    const QString _systemViewCategory;
    QString _currentPage;
    bool _visitStarted = false;
    QTimer _heartbeatTimer;
};
