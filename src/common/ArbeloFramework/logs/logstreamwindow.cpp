/*
 * Opens and tracks log windows and filters what they list. The manager builds a stream and a
 * window for an agent, the window passes the stream to its QML root item once the source has
 * loaded, and the window deletes the stream when it goes itself. Window, item and filter hold raw
 * pointers and watch the destroyed signal to reset them. The manager lives from the first call of
 * instance() until the application's post routines run; after that instance() returns null.
 */
#include "logs/logstreamwindow.h"

#include <QJSEngine>
#include <QUrl>

#include "document/system/class.h"
#include "document/system/runningagentinfo.h"

// --- Window -------------------------------------------------------------------------------------

ArbeloLogStreamQuickView::ArbeloLogStreamQuickView(LogStream* logStream, QWindow* parent)
    : ArbeloQuickView(parent)
    , _logStream(logStream)
{
    Q_ASSERT(_logStream);
    if (_logStream) {
        connect(_logStream, &QObject::destroyed, this, &ArbeloLogStreamQuickView::_onLogStreamDestroyed);
        setTitle(tr("Log stream for %1 (%2)").arg(_logStream->agentName(), _logStream->agentUUID()));
    }
    Q_EMIT logStreamChanged();
    setResizeMode(QQuickView::SizeRootObjectToView);
    setMinimumHeight(640);
    setMinimumWidth(545);
}

// The pointer is cleared and announced before the stream is deleted, so listeners drop it while it
// is still valid. Disconnecting first keeps the slot from running on a window that is already
// being destroyed.
ArbeloLogStreamQuickView::~ArbeloLogStreamQuickView()
{
    if (LogStream* stream = _logStream) {
        disconnect(stream, &QObject::destroyed, this, &ArbeloLogStreamQuickView::_onLogStreamDestroyed);
        _logStream = nullptr;
        Q_EMIT logStreamChanged();
        delete stream;
    }
}

void ArbeloLogStreamQuickView::_onSourceLoaded()
{
    if (auto* item = qobject_cast<ArbeloLogStreamItem*>(rootObject()))
        item->setlogStream(_logStream);
}

// Covers a stream deleted by someone else: with the pointer null, the destructor does not delete
// it a second time.
void ArbeloLogStreamQuickView::_onLogStreamDestroyed()
{
    _logStream = nullptr;
    Q_EMIT logStreamChanged();
}

// --- Root item ----------------------------------------------------------------------------------

ArbeloLogStreamItem::ArbeloLogStreamItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ArbeloLogStreamItem::setlogStream(LogStream* value)
{
    if (_logStream == value)
        return;
    // Without this, the later destruction of the old stream would reset the pointer to the new
    // one.
    if (_logStream)
        disconnect(_logStream, &QObject::destroyed, this, &ArbeloLogStreamItem::_onLogStreamDestroyed);
    _logStream = value;
    if (_logStream)
        connect(_logStream, &QObject::destroyed, this, &ArbeloLogStreamItem::_onLogStreamDestroyed);
    Q_EMIT logStreamChanged();
}

void ArbeloLogStreamItem::_onLogStreamDestroyed()
{
    _logStream = nullptr;
    Q_EMIT logStreamChanged();
}

// --- Manager ------------------------------------------------------------------------------------

namespace {
// Kept outside the object so that it can still be read once the manager is deleted.
bool s_managerDestroyed = false;
}

LogStreamManager::LogStreamManager()
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _logTypes.fillWithAllEnumValues();
}

LogStreamManager::~LogStreamManager()
{
    s_managerDestroyed = true;
    // Deleting the views would otherwise call _onViewDestroyed, which removes rows from the list
    // while it is being emptied.
    for (ArbeloLogStreamQuickView* view : _openedLogStreams.toList())
        disconnect(view, &QObject::destroyed, this, &LogStreamManager::_onViewDestroyed);
    _openedLogStreams.deleteAllItems();
}

LogStreamManager* LogStreamManager::instance()
{
    // Gone with the application's other objects, before the windows' system is.
    static LogStreamManager* s_instance = [] {
        auto* manager = new LogStreamManager;
        qAddPostRoutine([] { delete LogStreamManager::instance(); });
        return manager;
    }();
    return s_managerDestroyed ? nullptr : s_instance;
}

// Hands QML the same object C++ uses; the C++ ownership set in the constructor keeps the engine
// from deleting it.
QObject* LogStreamManager::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

void LogStreamManager::closeAllLogStreams()
{
    for (ArbeloLogStreamQuickView* view : _openedLogStreams.toList())
        view->close();
}

// The agent info is read during the call and not kept: the stream copies its name and UUID.
void LogStreamManager::openLogStream(RunningAgentInfo* instance, const QString& hostName,
                                     const QString& subscriberAddress)
{
    Q_ASSERT(instance);
    // A host without a name (a peer that announced none, a document's record saved without one)
    // is named by its address.
    QString host = hostName;
    if (host.isEmpty())
        host = QUrl(subscriberAddress).host();
    if (host.isEmpty())
        host = subscriberAddress;
    // Compares the host as resolved above, so a second call without a name finds the window the
    // first one opened.
    for (ArbeloLogStreamQuickView* view : _openedLogStreams.toList()) {
        LogStream* stream = view->logStream();
        if (stream && stream->agentUUID() == instance->agentUuid() && stream->hostName() == host
            && stream->subscriberAddress() == subscriberAddress) {
            if (view->visibility() == QWindow::Minimized)
                view->showNormal();
            view->raise();
            view->requestActivate();
            return;
        }
    }
    auto* stream = new LogStream(instance->agentName(), instance->agentUuid(), host, subscriberAddress);
    auto* view = new ArbeloLogStreamQuickView(stream);
    view->loadSource(QUrl(QStringLiteral("qrc:/qml/LogStreamWindowContent.qml")));
    connect(view, &QObject::destroyed, this, &LogStreamManager::_onViewDestroyed);
    _openedLogStreams.appendRow(view);
    view->show();
}

void LogStreamManager::_onViewDestroyed(QObject* view)
{
    // The window is half destroyed: find it by address only.
    const QList<ArbeloLogStreamQuickView*> views = _openedLogStreams.toList();
    for (ArbeloLogStreamQuickView* candidate : views) {
        // The upcast only adjusts the stored pointer and reads nothing from the object. Casting
        // the argument down instead would be invalid, as its derived part is already gone.
        if (static_cast<QObject*>(candidate) == view) {
            _openedLogStreams.remove(candidate);
            return;
        }
    }
}

// --- Filter -------------------------------------------------------------------------------------

QmlSortFilterLogs::QmlSortFilterLogs(QObject* parent)
    : BaseSearchSortFilterProxyModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    setsplitInTokens(true);
}

// A new list of types discards the current selection: all its types become selected, or none for
// null. possibleTypesChanged goes out first, so its listeners still see the old selection.
void QmlSortFilterLogs::setpossibleTypes(AbstractZkEnumListModel* value)
{
    if (_possibleTypes == value)
        return;
    if (_possibleTypes)
        disconnect(_possibleTypes, &QObject::destroyed, this, &QmlSortFilterLogs::_onPossibleTypesDestroyed);
    _possibleTypes = value;
    if (_possibleTypes)
        connect(_possibleTypes, &QObject::destroyed, this, &QmlSortFilterLogs::_onPossibleTypesDestroyed);
    Q_EMIT possibleTypesChanged();
    if (_possibleTypes)
        selectAllTypes();
    else
        unselectAllTypes();
}

void QmlSortFilterLogs::_onPossibleTypesDestroyed()
{
    _possibleTypes = nullptr;
    Q_EMIT possibleTypesChanged();
    unselectAllTypes();
}

// Common end of every selection change. Listeners are told before the rows are filtered again.
void QmlSortFilterLogs::_selectionChanged()
{
    Q_EMIT selectedTypesChanged();
    invalidateFilter();
}

void QmlSortFilterLogs::selectType(int type)
{
    if (_selectedTypes.contains(type))
        return;
    // Appended, not sorted: with 0 to 5 selected, unselecting and reselecting 0 leaves 1, 2, 3, 4,
    // 5, 0.
    _selectedTypes.append(type);
    _selectionChanged();
}

void QmlSortFilterLogs::unselectType(int type)
{
    if (_selectedTypes.removeAll(type) > 0)
        _selectionChanged();
}

// Signals even if the selection comes out the same. With no possible types it leaves the selection
// alone and stays silent.
void QmlSortFilterLogs::selectAllTypes()
{
    if (!_possibleTypes)
        return;
    QList<int> all;
    for (qsizetype row = 0; row < _possibleTypes->count(); ++row) {
        const int value = _possibleTypes->getValue(row);
        if (!all.contains(value))
            all.append(value);
    }
    _selectedTypes = all;
    _selectionChanged();
}

void QmlSortFilterLogs::unselectAllTypes()
{
    if (_selectedTypes.isEmpty())
        return;
    _selectedTypes.clear();
    _selectionChanged();
}

bool QmlSortFilterLogs::filterAccepts(QObject* item, int sourceRow) const
{
    Q_UNUSED(sourceRow);
    auto* log = qobject_cast<AbstractLog*>(item);
    // An empty selection therefore hides every row, whatever the search text.
    if (!log || !_selectedTypes.contains(log->typeAsInt()))
        return false;
    return !hasSearchPattern() || _matchSearchPattern(log->content(), true);
}
