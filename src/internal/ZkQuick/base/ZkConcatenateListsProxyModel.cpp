#include "base/ZkConcatenateListsProxyModel.h"

#include <QJSEngine>
#include <QtDebug>

#include "ZkQuickGeneral.h"
#include "base/AbstractZkCustomItemListModel.h"
#include "base/ZkSortFilterProxyModel.h"

namespace {
quint64 modelKey(const QAbstractItemModel* model)
{
    return quint64(quintptr(model));
}

ZkItemModelInterface* itemsOf(QAbstractItemModel* model)
{
    return model ? dynamic_cast<ZkItemModelInterface*>(model) : nullptr;
}
} // namespace

ZkConcatenateListsProxyModel::ZkConcatenateListsProxyModel(QObject* parent)
    : QConcatenateTablesProxyModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _selfConnections = {
        connect(this, &QAbstractItemModel::rowsInserted, this, &ZkConcatenateListsProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::rowsRemoved, this, &ZkConcatenateListsProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::modelReset, this, &ZkConcatenateListsProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::dataChanged, this, &ZkConcatenateListsProxyModel::_onCountMayHaveChanged),
    };
}

ZkConcatenateListsProxyModel::~ZkConcatenateListsProxyModel()
{
    for (const QMetaObject::Connection& connection : std::as_const(_selfConnections))
        disconnect(connection);
    // Still a complete concatenation here: proxies and concatenations over us drop us now.
    Q_EMIT willBeDestroyed();
    _addedSourceModels.clear();
}

bool ZkConcatenateListsProxyModel::_followDestruction(QAbstractItemModel* model, bool follow)
{
    // The connection carries its model: no search for the sender among the connections of every
    // source model at each destruction.
    auto apply = [this, follow, model](auto* source, auto signal) {
        if (follow)
            connect(source, signal, this, [this, model]() { removeSourceModel(model); }, Qt::DirectConnection);
        else
            disconnect(source, signal, this, nullptr);
    };
    if (auto* list = qobject_cast<AbstractZkCustomItemListModel*>(model)) {
        apply(list, &AbstractZkCustomItemListModel::willBeDestroyed);
        return true;
    }
    if (auto* proxy = qobject_cast<ZkSortFilterProxyModel*>(model)) {
        apply(proxy, &ZkSortFilterProxyModel::willBeDestroyed);
        return true;
    }
    if (auto* concatenation = qobject_cast<ZkConcatenateListsProxyModel*>(model)) {
        apply(concatenation, &ZkConcatenateListsProxyModel::willBeDestroyed);
        return true;
    }
    if (follow)
        connect(model, SIGNAL(willBeDestroyed()), this, SLOT(_onSourceModelWillBeDestroyed()), Qt::DirectConnection);
    else
        disconnect(model, SIGNAL(willBeDestroyed()), this, SLOT(_onSourceModelWillBeDestroyed()));
    return false;
}

void ZkConcatenateListsProxyModel::addSourceModel(QAbstractItemModel* sourceModel)
{
    if (!sourceModel)
        return;
    if (_addedSourceModels.contains(modelKey(sourceModel))) {
        qCWarning(ZkQuickGeneral) << "void ZkConcatenateListsProxyModel::addSourceModel(QAbstractItemModel *)"
                                  << "warning: sourceModel" << sourceModel
                                  << "is already in our proxy. You can not add it more than once";
        return;
    }
    if (!itemsOf(sourceModel)) {
        qCWarning(ZkQuickGeneral) << "void ZkConcatenateListsProxyModel::addSourceModel(QAbstractItemModel *)"
                                  << "warning: can not add sourceModel " << sourceModel
                                  << " because it does not inherit ZkItemModelInterface";
        return;
    }
    const bool knownKind = qobject_cast<AbstractZkCustomItemListModel*>(sourceModel)
        || qobject_cast<ZkSortFilterProxyModel*>(sourceModel) || qobject_cast<ZkConcatenateListsProxyModel*>(sourceModel);
    if (!knownKind) {
        qCWarning(ZkQuickGeneral) << "void ZkConcatenateListsProxyModel::addSourceModel(QAbstractItemModel *)"
                                  << "warning: unknown sourceModel type" << sourceModel
                                  << "We assume that it has a willBeDestroyed signal";
    }
    _followDestruction(sourceModel, true);
    _addedSourceModels.insert(modelKey(sourceModel));
    QConcatenateTablesProxyModel::addSourceModel(sourceModel);
}

void ZkConcatenateListsProxyModel::removeSourceModel(QAbstractItemModel* sourceModel)
{
    if (!sourceModel)
        return;
    if (!_addedSourceModels.contains(modelKey(sourceModel))) {
        qCWarning(ZkQuickGeneral) << "void ZkConcatenateListsProxyModel::removeSourceModel(QAbstractItemModel *)"
                                  << "warning: sourceModel" << sourceModel
                                  << "is not in our proxy. You can not remove a source model that was not previously added";
        return;
    }
    if (!itemsOf(sourceModel)) {
        qCWarning(ZkQuickGeneral) << "void ZkConcatenateListsProxyModel::removeSourceModel(QAbstractItemModel *)"
                                  << "warning: can not remove sourceModel " << sourceModel
                                  << " because it does not inherit ZkItemModelInterface";
        return;
    }
    _followDestruction(sourceModel, false);
    _addedSourceModels.remove(modelKey(sourceModel));
    QConcatenateTablesProxyModel::removeSourceModel(sourceModel);
}

void ZkConcatenateListsProxyModel::removeAllSourceModels()
{
    const QList<QAbstractItemModel*> models = sourceModels();
    for (QAbstractItemModel* model : models)
        removeSourceModel(model);
}

void ZkConcatenateListsProxyModel::_onSourceModelWillBeDestroyed()
{
    if (auto* model = qobject_cast<QAbstractItemModel*>(sender())) {
        removeSourceModel(model);
        return;
    }
    qCWarning(ZkQuickGeneral) << "void ZkConcatenateListsProxyModel::_onSourceModelWillBeDestroyed()"
                              << "warning: can not remove source before its destruction. It does not inherit "
                                 "QAbstractItemModel";
}

void ZkConcatenateListsProxyModel::_onCountMayHaveChanged()
{
    const qsizetype c = count();
    if (c == _cachedCount)
        return;
    _cachedCount = c;
    Q_EMIT countChanged();
}

qsizetype ZkConcatenateListsProxyModel::count() const
{
    return rowCount(QModelIndex());
}

bool ZkConcatenateListsProxyModel::isEmpty() const
{
    return rowCount(QModelIndex()) == 0;
}

QObject* ZkConcatenateListsProxyModel::get(qsizetype row) const
{
    if (row < 0 || row >= count()) {
        qCWarning(ZkQuickGeneral) << "virtual QObject *ZkConcatenateListsProxyModel::get(qsizetype) const"
                                  << "warning: can not get item at index" << row << "(index is out of bounds)";
        return nullptr;
    }
    const QModelIndex sourceIndex = mapToSource(index(int(row), 0));
    if (!sourceIndex.model())
        return nullptr;
    return zkItemFromVariant(sourceIndex.model()->data(sourceIndex, qtObjectRole()));
}

bool ZkConcatenateListsProxyModel::contains(QObject* item) const
{
    if (!item)
        return false;
    const QList<QAbstractItemModel*> models = sourceModels();
    for (QAbstractItemModel* model : models) {
        if (const ZkItemModelInterface* items = itemsOf(model); items && items->contains(item))
            return true;
    }
    return false;
}

qsizetype ZkConcatenateListsProxyModel::indexOf(QObject* item) const
{
    return item ? toQObjectList().indexOf(item) : -1;
}

QList<QObject*> ZkConcatenateListsProxyModel::toQObjectList() const
{
    QList<QObject*> list;
    const QList<QAbstractItemModel*> models = sourceModels();
    for (QAbstractItemModel* model : models) {
        if (const ZkItemModelInterface* items = itemsOf(model))
            list.append(items->toQObjectList());
    }
    return list;
}

QList<QVariant> ZkConcatenateListsProxyModel::toVariantList() const
{
    QList<QVariant> list;
    const QList<QAbstractItemModel*> models = sourceModels();
    for (QAbstractItemModel* model : models) {
        if (const ZkItemModelInterface* items = itemsOf(model))
            list.append(items->toVariantList());
    }
    return list;
}

QHash<int, QByteArray> ZkConcatenateListsProxyModel::roleNames() const
{
    const QList<QAbstractItemModel*> models = sourceModels();
    if (!models.isEmpty() && models.first())
        return models.first()->roleNames();
    return QAbstractItemModel::roleNames();
}
