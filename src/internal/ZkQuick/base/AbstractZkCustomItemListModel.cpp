#include "base/AbstractZkCustomItemListModel.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QPointer>
#include <QThread>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qobject_p_p.h>
#include <QtDebug>

// The receiving end of every signal of one item: the model and the item. The signal emitted is
// known from the sender record Qt keeps on the receiving model while it calls the slot.
struct AbstractZkCustomItemListModel::ItemChangeSlot : public QtPrivate::QSlotObjectBase
{
    ItemChangeSlot(AbstractZkCustomItemListModel* model, QObject* item)
        : QSlotObjectBase(&impl)
        , model(model)
        , item(item)
    {
    }

    static void impl(int which, QSlotObjectBase* base, QObject*, void**, bool* ret)
    {
        auto* self = static_cast<ItemChangeSlot*>(base);
        switch (which) {
        case Destroy:
            delete self;
            break;
        case Call:
            self->dispatch();
            break;
        case Compare:
            *ret = false;
            break;
        default:
            break;
        }
    }

    void dispatch() const
    {
        // (An object being destroyed emits nothing but destroyed() once its QObject part is left.)
        const bool destroyed = QObjectPrivate::get(item)->wasDeleted;
        if (QThread::currentThread() != model->thread()) {
            // Qt records the sender only for a call in the receiver's thread.
            QMetaObject::invokeMethod(
                model,
                [model = QPointer<AbstractZkCustomItemListModel>(model), item = item, destroyed] {
                    if (!model)
                        return;
                    if (destroyed)
                        model->_onListItemExternalDeletion(item);
                    else
                        model->_onListItemChanged(item, -1);
                },
                Qt::QueuedConnection);
            return;
        }
        if (destroyed) {
            model->_onListItemExternalDeletion(item);
            return;
        }
        const QObjectPrivate::ConnectionData* connections = QObjectPrivate::get(model)->connections.loadRelaxed();
        const QObjectPrivate::Sender* sender = connections ? connections->currentSender : nullptr;
        if (!sender || sender->sender != item)
            return;
        const int signal = sender->signal;
        if (signal < 0 || signal >= model->_rolesBySignal.size())
            return;
        if (const int role = model->_rolesBySignal.at(signal); role >= 0)
            model->_onListItemChanged(item, role);
    }

    AbstractZkCustomItemListModel* model;
    QObject* item;
};

AbstractZkCustomItemListModel::AbstractZkCustomItemListModel(QObject* parent)
    : QAbstractListModel(parent)
{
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
    _refreshInProgress = false;
    endResetModel();
    if (!_checkCount())
        _emitCountChanged();
}

void AbstractZkCustomItemListModel::_emitCountChanged()
{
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
    for (auto it = _roleNames.constBegin(); it != _roleNames.constEnd(); ++it) {
        if (it.value() == utf8)
            return it.key();
    }
    return -1;
}

void AbstractZkCustomItemListModel::_followItemSignals(QObject* item)
{
    // Signal index -1: every signal of the sender (Qt's list of connections to all signals).
    if (item)
        QObjectPrivate::connectImpl(item, -1, this, nullptr, new ItemChangeSlot(this, item), Qt::DirectConnection,
                                    nullptr, item->metaObject());
}

int AbstractZkCustomItemListModel::_signalIndexOfMethod(const QMetaObject& meta, int methodIndex)
{
    // Qt numbers the signals of a class after those of its bases, and a class lists its signals
    // before its other methods: the signal index is the number of signals listed before it.
    int index = 0;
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

int AbstractZkCustomItemListModel::rowCount(const QModelIndex&) const
{
    return 0;
}
