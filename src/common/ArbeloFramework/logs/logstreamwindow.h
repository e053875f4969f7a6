#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>

#include "base/ZkCustomItemListModel.h"
#include "base/ZkEnumListModel.h"
#include "global/basesearchsortfilterproxymodel.h"
#include "logs/logstream/log.h"
#include "logs/logstream/logstream.h"
#include "ui/misc/arbeloquickview.h"

class QQmlEngine;
class QJSEngine;
class RunningAgentInfo;

// One log window: a Quick view of its own that shows one agent's LogStream, which it owns.
class ArbeloLogStreamQuickView : public ArbeloQuickView
{
    Q_OBJECT

public:
    ArbeloLogStreamQuickView(LogStream* logStream, QWindow* parent = nullptr);
    ~ArbeloLogStreamQuickView() override;

    LogStream* logStream() const { return _logStream; }

Q_SIGNALS:
    void logStreamChanged();

protected:
    void _onSourceLoaded() override;

private Q_SLOTS:
    void _onLogStreamDestroyed();

private:
    LogStream* _logStream = nullptr;
};

// The root item of a log window's QML; the window hands it its stream.
class ArbeloLogStreamItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(LogStream* logStream READ logStream NOTIFY logStreamChanged)

public:
    explicit ArbeloLogStreamItem(QQuickItem* parent = nullptr);

    LogStream* logStream() const { return _logStream; }
    void setlogStream(LogStream* value);

Q_SIGNALS:
    void logStreamChanged();

private Q_SLOTS:
    void _onLogStreamDestroyed();

private:
    LogStream* _logStream = nullptr;
};

// The open log windows, one per agent, host and address.
class LogStreamManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* openedLogStreams READ openedLogStreams CONSTANT)
    Q_PROPERTY(AbstractZkEnumListModel* logTypes READ logTypes CONSTANT)

public:
    static LogStreamManager* instance();
    static QObject* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);
    ~LogStreamManager() override;

    AbstractZkCustomItemListModel* openedLogStreams() { return &_openedLogStreams; }
    QList<ArbeloLogStreamQuickView*> openedLogStreamList() const { return _openedLogStreams.toList(); }
    AbstractZkEnumListModel* logTypes() { return &_logTypes; }

    // Closes every log window; each deletes itself with its stream.
    void closeAllLogStreams();

public Q_SLOTS:
    // Brings the agent's window forward, or opens one that subscribes to the address.
    void openLogStream(RunningAgentInfo* instance, const QString& hostName, const QString& subscriberAddress);

private Q_SLOTS:
    void _onViewDestroyed(QObject* view);

private:
    LogStreamManager();

    ZkCustomItemListModel<ArbeloLogStreamQuickView> _openedLogStreams;
    ZkEnumListModel<LogTWrapper> _logTypes;
};

// The filter of a log list: the levels selected among those offered, then the search text.
class QmlSortFilterLogs : public BaseSearchSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkEnumListModel* possibleTypes READ possibleTypes WRITE setpossibleTypes NOTIFY possibleTypesChanged)
    Q_PROPERTY(QList<int> selectedTypes READ selectedTypes NOTIFY selectedTypesChanged)

public:
    explicit QmlSortFilterLogs(QObject* parent = nullptr);

    AbstractZkEnumListModel* possibleTypes() const { return _possibleTypes; }
    void setpossibleTypes(AbstractZkEnumListModel* value);
    QList<int> selectedTypes() const { return _selectedTypes; }

public Q_SLOTS:
    void selectType(int type);
    void unselectType(int type);
    void selectAllTypes();
    void unselectAllTypes();

Q_SIGNALS:
    void possibleTypesChanged();
    void selectedTypesChanged();

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;

private Q_SLOTS:
    void _onPossibleTypesDestroyed();

private:
    void _selectionChanged();

    AbstractZkEnumListModel* _possibleTypes = nullptr;
    QList<int> _selectedTypes;
};
