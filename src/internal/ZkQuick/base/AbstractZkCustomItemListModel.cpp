#include "base/AbstractZkCustomItemListModel.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QtCore/private/qobject_p.h>
#include <QtDebug>

// The receiving end of one item signal: the model, the item and the role of the property.
struct AbstractZkCustomItemListModel::ItemChangeSlot : public QtPrivate::QSlotObjectBase
{
    ItemChangeSlot(AbstractZkCustomItemListModel* model, QObject* item, int role)
        : QSlotObjectBase(&impl)
        , model(model)
        , item(item)
        , role(role)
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
            self->model->_onListItemChanged(self->item, self->role);
            break;
        case Compare:
            *ret = false;
            break;
        default:
            break;
        }
    }

    AbstractZkCustomItemListModel* model;
    QObject* item;
    int role;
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
        Q_EMIT countChanged();
}

void AbstractZkCustomItemListModel::forceRefresh()
{
    startRefresh();
    endRefresh();
}

QHash<int, QByteArray> AbstractZkCustomItemListModel::roleNames() const
{
    _startFollowingItemChanges();
    return _roleNames;
}

void AbstractZkCustomItemListModel::connectNotify(const QMetaMethod& signal)
{
    static const QMetaMethod dataChangedSignal = QMetaMethod::fromSignal(&QAbstractItemModel::dataChanged);
    QAbstractListModel::connectNotify(signal);
    if (signal == dataChangedSignal)
        _startFollowingItemChanges();
}

void AbstractZkCustomItemListModel::_startFollowingItemChanges() const
{
    if (_itemChangesFollowed)
        return;
    _itemChangesFollowed = true;
    const_cast<AbstractZkCustomItemListModel*>(this)->_connectAllItemSignals();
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

void AbstractZkCustomItemListModel::_connectItemSignal(QObject* item, int signalMethodIndex, int role)
{
    if (item)
        QObjectPrivate::connect(item, signalMethodIndex, this, new ItemChangeSlot(this, item, role), Qt::AutoConnection);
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
