#include "base/AbstractZkCustomItemListModel.h"

#include <QJSEngine>
#include <QtDebug>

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

int AbstractZkCustomItemListModel::rowCount(const QModelIndex&) const
{
    return 0;
}
