// One record of a recorder, with the replay state of the record loaded for replay: position,
// speed and the agents replayed.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include "base/ZkCustomItemListModel.h"
#include "properties/ZkPropertyHelpers.h"
#include "ui/misc/qmlsortfiltermodels.h"

// One agent of a loaded record, replayed or not.
class RecordAgentFilter : public QObject
{
    Q_OBJECT
    ZK_QML_CONSTANT_PROPERTY(QString, name)
    ZK_QML_PROPERTY(bool, checked)

public:
    RecordAgentFilter(const QString& name, QObject* parent = nullptr);
};

// Case-insensitive order of agent names.
bool record_compareAgents(const QString& a, const QString& b);

// The rows of the speeds list after every load, in this order. RECORD_DEFAULT_SPEED has to be
// among them, or _load warns and leaves the record without a current speed.
inline const QList<double> RECORD_SPEEDS{0.5, 1.0, 2.0, 3.0, 4.0};
constexpr double RECORD_DEFAULT_SPEED = 1.0;

// The agents and speeds lists hold objects that the record creates on load and deletes on unload,
// on a new load and in its destructor; pointers taken from them do not outlive that. After unload
// there is no filter and no current speed, and the replay stands at its start.
class RecorderRecord : public QObject
{
    Q_OBJECT
    // Read-only in QML; the recorder instance sets them as its recorder reports them.
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    ZK_CPP_PROPERTY(QString, name)
    Q_PROPERTY(QDateTime startDateTime READ startDateTime CONSTANT)
    Q_PROPERTY(QDateTime endDateTime READ endDateTime NOTIFY endDateTimeChanged)
    ZK_CPP_PROPERTY(QDateTime, endDateTime)
    Q_PROPERTY(double durationInSeconds READ durationInSeconds NOTIFY durationInSecondsChanged)
    ZK_CPP_PROPERTY(double, durationInSeconds)
    ZK_QML_READONLY_PROPERTY(bool, isRecording)
    ZK_QML_READONLY_PROPERTY(bool, isLoaded)
    Q_PROPERTY(double replayProgressInSecond READ replayProgressInSecond NOTIFY replayProgressInSecondChanged)
    Q_PROPERTY(bool replayIsAtStart READ replayIsAtStart NOTIFY replayIsAtStartChanged)
    Q_PROPERTY(bool isReplaying READ isReplaying NOTIFY isReplayingChanged)
    ZK_CPP_PROPERTY(bool, isReplaying)
    Q_PROPERTY(AbstractZkCustomItemListModel* agentsFilters READ agentsFilters CONSTANT)
    ZK_QML_PROPERTY(Qt::CheckState, agentsFilterState)
    ZK_QML_READONLY_PROPERTY(QString, agentsFilterRecap)
    Q_PROPERTY(AbstractZkCustomItemListModel* speeds READ speeds CONSTANT)
    ZK_QML_READONLY_PROPERTY(Speed*, speed)

public:
    // The duration comes in microseconds and is exposed in seconds: 2500000 reads 2.5.
    RecorderRecord(const QString& uuid, const QString& name, const QDateTime& startDateTime,
                   const QDateTime& endDateTime, qint64 durationInMicroseconds, QObject* parent = nullptr);
    ~RecorderRecord() override;

    QString uuid() const { return _uuid; }
    QDateTime startDateTime() const { return _startDateTime; }
    double replayProgressInSecond() const { return _replayProgressInSecond; }
    bool replayIsAtStart() const { return _replayIsAtStart; }
    AbstractZkCustomItemListModel* agentsFilters() { return &_agentsFilters; }
    QList<RecordAgentFilter*> filterList() const { return _agentsFilters.toList(); }
    AbstractZkCustomItemListModel* speeds() { return &_speeds; }
    QList<Speed*> speedList() const { return _speeds.toList(); }
    // All agents after a plain load, the context's own filter after a context that has one, then
    // whatever saveActiveAgentsFilters stored last; empty after unload. Ticking a box does not
    // change it.
    QStringList lastActiveAgentsFilter() const { return _lastActiveAgentsFilter; }

    void load(const QStringList& agents) { _load(agents, true); }
    void _load(const QStringList& agents, bool updateFilterData);
    void unload();
    void updateReplayContext(double replayProgress, double speed, bool isReplaying, const QStringList& agents,
                             const QStringList& agentsFilter);
    void updateReplayProgress(double seconds) { setreplayProgressInSecond(seconds); }
    // Negative seconds count as 0. Nothing is signalled when zkPropertyEquals finds the value
    // unchanged.
    void setreplayProgressInSecond(double seconds);
    // Compares pointers, not values, and returns false when that entry is already the current one.
    // Pass an entry of speedList(), since the pointer itself is kept.
    bool updateSpeed(Speed* speed);
    QStringList getActiveAgentsFiltersAsStringList() const;
    QStringList saveActiveAgentsFilters();

Q_SIGNALS:
    void replayProgressInSecondChanged();
    void replayIsAtStartChanged();

private Q_SLOTS:
    void _updateAgentsFilterData();

private:
    void _setreplayIsAtStarted(bool value);
    Speed* _getSpeed(double value) const;
    void _clearSpeeds();

    const QString _uuid;
    const QDateTime _startDateTime;
    double _replayProgressInSecond = 0.0;
    // Derived from _replayProgressInSecond: true while that is at most 1e-12. Code that writes the
    // progress updates this flag before it signals the progress.
    bool _replayIsAtStart = true;
    ZkCustomItemListModel<RecordAgentFilter> _agentsFilters;
    ZkCustomItemListModel<Speed> _speeds;
    QStringList _lastActiveAgentsFilter;
};

// What a "context" reply said, kept until the records it names are known.
struct RecorderReplayContext {
    QString replayId;
    QDateTime replayStartDateTime;
    double replayDuration = 0.0;
    double replayProgress = 0.0;
    double replaySpeed = 1.0;
    bool replayIsRunning = false;
    // Both agent lists are held as text, the type the "context" reply declares for them, not as
    // lists of names.
    QString replayAllAgents;
    QString replayAgentsFilter;

    // Assigning a fresh value puts every field back to its default above, so a field added later
    // needs no line here.
    void reset() { *this = RecorderReplayContext(); }
};
