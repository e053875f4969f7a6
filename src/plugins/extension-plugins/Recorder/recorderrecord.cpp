/*
 * Keeps the replay side of one record in step. load and updateReplayContext both go through _load,
 * which builds the agent filters and the speeds; unload empties them again. Each filter's
 * checkedChanged leads back to _updateAgentsFilterData, which derives the three-state box and its
 * recap from the ticks. The current speed points at an entry of the speeds list, so it is cleared
 * before that list is deleted.
 */
#include "recorderrecord.h"

#include <QDebug>
#include <QQmlEngine>

#include <algorithm>

RecordAgentFilter::RecordAgentFilter(const QString& name, QObject* parent)
    : QObject(parent)
{
    _name = name;
    _checked = true;
    // _load makes filters without a parent, and the QML engine may otherwise claim and collect a
    // parentless object handed to it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

bool record_compareAgents(const QString& a, const QString& b)
{
    // std::sort needs a strict order, hence the < 0: names that differ only in case count as
    // equal, in no guaranteed order.
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

RecorderRecord::RecorderRecord(const QString& uuid, const QString& name, const QDateTime& startDateTime,
                               const QDateTime& endDateTime, qint64 durationInMicroseconds, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
    , _startDateTime(startDateTime)
{
    _name = name;
    _endDateTime = endDateTime;
    _agentsFilterState = Qt::Unchecked;
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _durationInSeconds = double(durationInMicroseconds) / 1000000.0;
    _updateAgentsFilterData();
}

RecorderRecord::~RecorderRecord()
{
    _agentsFilters.deleteAllItems();
    setspeed(nullptr);
    _speeds.deleteAllItems();
}

void RecorderRecord::_clearSpeeds()
{
    setspeed(nullptr);
    _speeds.deleteAllItems();
}

void RecorderRecord::_load(const QStringList& agents, bool updateFilterData)
{
    setisLoaded(true);
    QStringList sorted = agents;
    std::sort(sorted.begin(), sorted.end(), record_compareAgents);
    _agentsFilters.deleteAllItems();
    QList<RecordAgentFilter*> filters;
    for (const QString& name : sorted) {
        auto* filter = new RecordAgentFilter(name);
        connect(filter, &RecordAgentFilter::checkedChanged, this, &RecorderRecord::_updateAgentsFilterData);
        filters.append(filter);
    }
    _agentsFilters.appendRows(filters);
    _lastActiveAgentsFilter = sorted;
    if (updateFilterData)
        _updateAgentsFilterData();
    // A speed added by an earlier context goes here, so a reload brings six entries back to the
    // five of RECORD_SPEEDS.
    _clearSpeeds();
    QList<Speed*> speeds;
    for (double value : RECORD_SPEEDS)
        speeds.append(new Speed(value));
    _speeds.appendRows(speeds);
    Speed* defaultSpeed = _getSpeed(RECORD_DEFAULT_SPEED);
    if (!defaultSpeed)
        qWarning() << "RECORD_DEFAULT_SPEED is not used in RECORD_SPEEDS";
    setspeed(defaultSpeed);
}

void RecorderRecord::updateReplayContext(double replayProgress, double speed, bool isReplaying,
                                         const QStringList& agents, const QStringList& agentsFilter)
{
    // Skips the filter summary, as the ticks are not set yet. The call after the loop makes it,
    // which matters when no filter gets unticked and so no signal fires.
    _load(agents, false);
    if (!agentsFilter.isEmpty()) {
        QStringList sorted = agentsFilter;
        std::sort(sorted.begin(), sorted.end(), record_compareAgents);
        _lastActiveAgentsFilter = sorted;
        for (RecordAgentFilter* filter : _agentsFilters.toList()) {
            // An exact, case-sensitive match, unlike the sort: with agents a, b, c and the filter
            // a, the boxes b and c are unticked. An empty filter leaves all of them ticked.
            if (!agentsFilter.contains(filter->name()))
                filter->setchecked(false);
        }
    }
    _updateAgentsFilterData();
    setisReplaying(isReplaying);
    setreplayProgressInSecond(replayProgress);
    Speed* selected = _getSpeed(speed);
    // 1.5 matches no default entry, so it is added after 4.0; a nearly equal value such as 2.0 *
    // (1 + 1e-13) takes the existing entry.
    if (!selected) {
        selected = new Speed(speed);
        _speeds.appendRow(selected);
    }
    setspeed(selected);
}

void RecorderRecord::setreplayProgressInSecond(double seconds)
{
    const double value = std::max(seconds, 0.0);
    if (zkPropertyEquals(value, _replayProgressInSecond))
        return;
    _replayProgressInSecond = value;
    // Updated before the progress signal, so that its handlers read a matching flag; 1e-13 still
    // counts as the start.
    _setreplayIsAtStarted(value <= 1e-12);
    Q_EMIT replayProgressInSecondChanged();
}

void RecorderRecord::_setreplayIsAtStarted(bool value)
{
    if (value == _replayIsAtStart)
        return;
    _replayIsAtStart = value;
    Q_EMIT replayIsAtStartChanged();
}

bool RecorderRecord::updateSpeed(Speed* speed)
{
    if (_speed == speed)
        return false;
    setspeed(speed);
    return true;
}

Speed* RecorderRecord::_getSpeed(double value) const
{
    for (Speed* speed : _speeds.toList()) {
        if (speed && zkPropertyEquals(speed->value(), value))
            return speed;
    }
    return nullptr;
}

void RecorderRecord::unload()
{
    if (!_isLoaded)
        return;
    setisLoaded(false);
    setisReplaying(false);
    if (_replayProgressInSecond != 0.0) {
        _replayProgressInSecond = 0.0;
        _setreplayIsAtStarted(true);
        Q_EMIT replayProgressInSecondChanged();
    }
    _lastActiveAgentsFilter.clear();
    _agentsFilters.deleteAllItems();
    _updateAgentsFilterData();
    _clearSpeeds();
}

void RecorderRecord::_updateAgentsFilterData()
{
    const QList<RecordAgentFilter*> filters = _agentsFilters.toList();
    // Tested first, because zero ticks out of zero filters would otherwise read as "All agents".
    if (filters.isEmpty()) {
        setagentsFilterState(Qt::Checked);
        setagentsFilterRecap(tr("No agent on record"));
        return;
    }
    int checked = 0;
    QString first;
    for (RecordAgentFilter* filter : filters) {
        if (filter->checked()) {
            if (checked == 0)
                first = filter->name();
            ++checked;
        }
    }
    // Comes before the single-name case: a record whose only agent is ticked reads "All agents",
    // while one tick of three gives that agent's name and two give "2 agents".
    if (checked == filters.size()) {
        setagentsFilterState(Qt::Checked);
        setagentsFilterRecap(tr("All agents"));
    } else if (checked == 0) {
        setagentsFilterState(Qt::Unchecked);
        setagentsFilterRecap(tr("No agent selected"));
    } else {
        setagentsFilterState(Qt::PartiallyChecked);
        setagentsFilterRecap(checked == 1 ? first : tr("%1 agents").arg(checked));
    }
}

QStringList RecorderRecord::getActiveAgentsFiltersAsStringList() const
{
    QStringList names;
    for (RecordAgentFilter* filter : _agentsFilters.toList()) {
        if (filter->checked())
            names.append(filter->name());
    }
    if (!names.isEmpty())
        std::sort(names.begin(), names.end(), record_compareAgents);
    return names;
}

QStringList RecorderRecord::saveActiveAgentsFilters()
{
    // A snapshot of the ticks: later clicks do not reach lastActiveAgentsFilter() until this is
    // called again.
    _lastActiveAgentsFilter = getActiveAgentsFiltersAsStringList();
    return _lastActiveAgentsFilter;
}
