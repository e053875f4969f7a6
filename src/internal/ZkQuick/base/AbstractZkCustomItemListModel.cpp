/*
 * Holds the parts of a list model that do not depend on the row type. Subclasses store the rows
 * and fill the role tables; here a signal of a row's object is turned into the role it concerns
 * and handed to the virtual _onListItemChanged(item, role). Bulk changes go between startRefresh()
 * and endRefresh(), guarded by one flag, and this class announces count changes through
 * _emitCountChanged().
 */
#include "base/AbstractZkCustomItemListModel.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QPointer>
#include <QThread>
#include <QtCore/private/qobject_p.h>
#include <QtDebug>

#include "base/ZkEverySignal.h"

AbstractZkCustomItemListModel::AbstractZkCustomItemListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Without this, a parentless model returned to QML by an invokable method would belong to the
    // JavaScript garbage collector, which could delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AbstractZkCustomItemListModel::~AbstractZkCustomItemListModel()
{
    _roleNames.clear();
    // Still a complete item model here: holders (proxies, concatenations, iterators) drop us now.
    Q_EMIT willBeDestroyed();
}

void AbstractZkCustomItemListModel::setallowDuplicateItems(bool value)
{
    if (_allowDuplicateItems == value)
        return;
    _allowDuplicateItems = value;
    Q_EMIT allowDuplicateItemsChanged(value);
}

void AbstractZkCustomItemListModel::startRefresh()
{
    if (_refreshInProgress) {
        qWarning() << this
                   << ": startRefresh() called while a refresh is already in progress. You must call endRefresh() first";
        return;
    }
    _refreshInProgress = true;
    beginResetModel();
}

void AbstractZkCustomItemListModel::endRefresh()
{
    if (!_refreshInProgress) {
        qWarning() << this << ": endRefresh() called while no refresh is in progress. You must call startRefresh() first";
        return;
    }
    // Cleared before endResetModel(), so that a slot reacting to the reset may start a refresh of
    // its own.
    _refreshInProgress = false;
    endResetModel();
    // True means that _checkCount() has already emitted. Otherwise the signal is sent here, so a
    // refresh is followed by countChanged() even when the number of rows stays the same.
    if (!_checkCount())
        _emitCountChanged();
}

void AbstractZkCustomItemListModel::_emitCountChanged()
{
    // Blocked signals silence Q_EMIT but not a plain call, so the watcher needs this test to
    // behave alike.
    if (_countWatcher && !signalsBlocked())
        _countWatcher(_countWatcherOwner, this);
    Q_EMIT countChanged();
}

void AbstractZkCustomItemListModel::forceRefresh()
{
    startRefresh();
    endRefresh();
}

QHash<int, QByteArray> AbstractZkCustomItemListModel::roleNames() const
{
    return _roleNames;
}

int AbstractZkCustomItemListModel::roleForName(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    // The table is keyed by role, so the reverse lookup walks it; an unknown name ends in -1.
    for (auto it = _roleNames.constBegin(); it != _roleNames.constEnd(); ++it) {
        if (it.value() == utf8)
            return it.key();
    }
    return -1;
}

QMetaObject::Connection AbstractZkCustomItemListModel::_followItemSignals(QObject* item)
{
    return ZkEverySignal::connect(item, this, [this, item](int signal) {
        if (signal == ZkEverySignal::Destroyed || signal == ZkEverySignal::DestroyedElsewhere) {
            _onListItemExternalDeletion(item);
        } else if (signal == ZkEverySignal::Unknown) {
            _onListItemChanged(item, -1);
        } else if (signal >= 0 && signal < _rolesBySignal.size()) {
            // Role -1 marks a signal of no property and is dropped here, whereas the slot
            // _onListItemChanged() passes it on as a change of the whole row.
            if (const int role = _rolesBySignal.at(signal); role >= 0)
                _onListItemChanged(item, role);
        }
    });
}

void AbstractZkCustomItemListModel::_onListItemChanged()
{
    QObject* item = sender();
    if (!item)
        return;
    // senderSignalIndex() counts methods of every kind while _rolesBySignal is indexed by signals
    // alone, hence the conversion.
    const int signal = _signalIndexOfMethod(*item->metaObject(), senderSignalIndex());
    _onListItemChanged(item, signal < _rolesBySignal.size() ? _rolesBySignal.at(signal) : -1);
}

int AbstractZkCustomItemListModel::_signalIndexOfMethod(const QMetaObject& meta, int methodIndex)
{
    // Qt numbers the signals of a class after those of its bases, and a class lists its signals
    // before its other methods: the signal index is the number of signals listed before it.
    int index = 0;
    // With 3 signals and 2 slots in the bases, the class's first own signal is method 5 and gets
    // index 3.
    for (int i = 0; i < methodIndex; ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            ++index;
    }
    return index;
}

bool AbstractZkCustomItemListModel::_hasDataChangedReceivers() const
{
    static const QMetaMethod dataChangedSignal = QMetaMethod::fromSignal(&QAbstractItemModel::dataChanged);
    return isSignalConnected(dataChangedSignal);
}

// Also answers during the destructor's willBeDestroyed(): a subclass's override is gone by then,
// so count() gives 0 and isEmpty() true.
int AbstractZkCustomItemListModel::rowCount(const QModelIndex&) const
{
    return 0;
}
