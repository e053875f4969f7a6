/*
 * Turns application activity into visits, events and pings sent through one shared tracker, which
 * exists only if the build or a test supplies a tracking address. The constructor creates that
 * tracker and sends a first visit. From then on each send checks isTrackingPossible() first, so
 * without a tracker the calls do nothing on the network. _currentPage remembers the last page
 * viewed, and events are attributed to it. Tracked activity restarts the heartbeat timer, so a
 * ping goes out only after a full interval of silence.
 */
#include "global/analytics.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>
#include <QtDebug>

#include "global/arbelosettings.h"
#include "global/piwiktracker.h"
#include "misc/ZkOSUtils.h"

#ifndef ARBELO_ANALYTICS_URL
#define ARBELO_ANALYTICS_URL ""
#endif

namespace {
const QRegularExpression REGEXP_HEXA(QStringLiteral("^[A-Fa-f0-9]{16,}$"));
// The usage-analytics server's tracking endpoint, given by the build (an HTTPS address of the
// path "/piwik.php", checked when the build is configured); empty unless the build sets one.
const QUrl MATOMO_URL(QStringLiteral(ARBELO_ANALYTICS_URL));
const QString DEFAULT_PAGE = QStringLiteral("default");
// The tracker is a child of the application object, so it can die before the static Analytics
// does; QPointer then turns null, and the destructor's delete does nothing.
QPointer<PiwikTracker> TRACKER;
} // namespace

const QString Analytics::GENERAL_CATEGORY = QStringLiteral("General");
const QString Analytics::EXTENSIONS_CATEGORY = QStringLiteral("Extensions");
const QString Analytics::LIBRARY_CATEGORY = QStringLiteral("Library");
const QString Analytics::SYSTEMVIEW_CATEGORY = QStringLiteral("SystemView");

Analytics::Analytics(QObject* parent)
    : QObject(parent)
    , _generalCategory(GENERAL_CATEGORY)
    , _extensionsCategory(EXTENSIONS_CATEGORY)
    , _systemViewCategory(SYSTEMVIEW_CATEGORY)
    , _currentPage(DEFAULT_PAGE)
{
    // Keeps the QML engine from garbage-collecting an object that C++ owns.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    if (TRACKER.isNull())
        _createTracker();
    _heartbeatTimer.setInterval(HEARTBEAT_INTERVAL_MS);
    connect(&_heartbeatTimer, &QTimer::timeout, this, &Analytics::_onHeartbeatTimeout);
    // Called directly rather than by the timer: _visitStarted is still false, so this sends a
    // visit to the default page. The timer itself is not started here.
    _onHeartbeatTimeout();
}

Analytics::~Analytics()
{
    _heartbeatTimer.stop();
    _heartbeatTimer.disconnect(this);
    delete TRACKER.data();
}

Analytics* Analytics::instance()
{
    static Analytics s_instance;
    return &s_instance;
}

Analytics* Analytics::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

void Analytics::_createTracker()
{
    Q_ASSERT(QCoreApplication::instance());
    // The test address is read only when a tracker is created, so it must be set before that.
    const QUrl url = _testTrackingUrl().isEmpty() ? MATOMO_URL : _testTrackingUrl();
    if (url.isEmpty())
        return;

    const QString stored = ArbeloSettings::instance()->arbeloUuid();
    QString hexa = stored.trimmed().remove(QLatin1Char('-'));
    // Tested after the hyphens are removed: a 36-character uuid leaves 32 hexadecimal digits, and
    // at least 16 are needed for the visitor ID.
    if (!REGEXP_HEXA.match(hexa).hasMatch()) {
        qWarning().noquote() << "arbeloUuid '" + stored + "' can not be used to generate a tracker ID. We will generate a new one";
        // This replacement serves the current tracker only; it is not written back to the
        // settings.
        hexa = QUuid::createUuid().toString(QUuid::WithoutBraces).trimmed().remove(QLatin1Char('-'));
    }
    // For example, "01234567-89ab-cdef-0123-456789abcdef" gives "0123456789ABCDEF".
    const QString visitorId = hexa.left(16).toUpper();

    TRACKER = new PiwikTracker(QCoreApplication::instance(), url, 1, visitorId);
    TRACKER->setCustomDimension(1, QCoreApplication::applicationVersion());
    TRACKER->setCustomDimension(2, QLocale::system().name());
    TRACKER->setCustomDimension(3, QSysInfo::prettyProductName());
    TRACKER->setCustomDimension(4, QStringLiteral("%1 (%2)").arg(QSysInfo::currentCpuArchitecture(), QSysInfo::productType()));
    // Facts about the machine, as the toolkit reads them from the operating system ("Unknown" and 0
    // where the system does not tell).
    const ZkOSUtils* system = ZkOSUtils::instance();
    TRACKER->setCustomDimension(5, cpuDescription(system->cpuName(), system->cpuCores()));
    TRACKER->setCustomDimension(6, physicalMemoryDescription(system->physicalMemory()));
}

QUrl& Analytics::_testTrackingUrl()
{
    static QUrl url;
    return url;
}

QString Analytics::cpuDescription(const QString& cpuName, int cores)
{
    const QString coreText = cores < 2 ? QStringLiteral("%1 core").arg(cores) : QStringLiteral("%1 cores").arg(cores);
    // Both texts go in with one arg() call, so a "%2" inside the processor's name is not taken for
    // a placeholder.
    return QStringLiteral("%1 (%2)").arg(cpuName, coreText);
}

QString Analytics::physicalMemoryDescription(qint64 bytes)
{
    const double gibibytes = double(bytes) / double(qint64(1) << 30);
    // Small sizes keep three decimals, larger ones are rounded to whole gibibytes: 1.5 GiB gives
    // "1.500", 15.6 GiB gives "16".
    if (gibibytes < 2.0)
        return QString::number(gibibytes, 'f', 3);
    return QString::number(static_cast<qint64>(gibibytes + 0.5));
}

bool Analytics::isTrackingPossible() const
{
    return !TRACKER.isNull() && _trackingEnabled;
}

void Analytics::setheartbeatEnabled(bool value)
{
    if (value == _heartbeatEnabled)
        return;
    _heartbeatEnabled = value;
    if (value)
        _heartbeatTimer.start();
    else
        _heartbeatTimer.stop();
    Q_EMIT heartbeatEnabledChanged();
}

void Analytics::init()
{
    if (!isTrackingPossible())
        return;
    TRACKER->sendVisit(DEFAULT_PAGE, QStringLiteral("Start application"));
    // From here on the heartbeat sends pings; until init() has run, each timeout sends a visit
    // instead.
    _visitStarted = true;
}

void Analytics::trackEvent(const QString& category, const QString& action, const QString& name, int value)
{
    if (!isTrackingPossible())
        return;
    TRACKER->sendEvent(_currentPage, category, action, name, value);
    _resetHeartbeat();
}

void Analytics::trackPageView(const QString& page)
{
    // Stored before the check, so that the current page is right even when nothing can be sent.
    _currentPage = page;
    if (!isTrackingPossible())
        return;
    TRACKER->sendVisit(page, QString());
    _resetHeartbeat();
}

void Analytics::applicationExit(int exitCode)
{
    if (isTrackingPossible()) {
        TRACKER->sendEvent(_currentPage, GENERAL_CATEGORY, QStringLiteral("exit"), QStringLiteral("exitCode"), exitCode);
        _resetHeartbeat();
    }
    // Must come last: _resetHeartbeat() above may have started the timer again.
    _heartbeatTimer.stop();
}

void Analytics::startHeartbeat()
{
    if (_heartbeatEnabled)
        _heartbeatTimer.start();
}

void Analytics::stopHeartbeat()
{
    _heartbeatTimer.stop();
}

void Analytics::_resetHeartbeat()
{
    _heartbeatTimer.stop();
    if (_heartbeatEnabled)
        _heartbeatTimer.start();
}

void Analytics::_onHeartbeatTimeout()
{
    if (!isTrackingPossible())
        return;
    if (_visitStarted)
        TRACKER->sendPing();
    else
        TRACKER->sendVisit(_currentPage, QString());
}
