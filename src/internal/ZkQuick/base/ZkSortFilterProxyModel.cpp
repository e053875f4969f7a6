/*
 * Shows a sorted and filtered view of an item model and turns Qt's row callbacks into decisions on
 * item objects. The base class calls filterAcceptsRow() and lessThan() with source positions;
 * these fetch the objects and ask the virtual filterAccepts() and isLessThan(). Reads such as
 * get() and indexOf() map a proxy row back to its source row. Changes in rows end in
 * _refreshCount(), so setSourceModel() has to clear the old counts before the base class takes the
 * new model and resets.
 */
#include "base/ZkSortFilterProxyModel.h"

#include <QJSEngine>
#include <QtDebug>

#include "ZkQuickGeneral.h"
#include "base/AbstractZkCustomItemListModel.h"
#include "base/ZkConcatenateListsProxyModel.h"

ZkSortFilterProxyModel::ZkSortFilterProxyModel(QObject* parent)
    : ZkSortFilterProxyModel(true, parent)
{
}

ZkSortFilterProxyModel::ZkSortFilterProxyModel(bool invalidateOnConcatenatedRowsInserted, QObject* parent)
    : QSortFilterProxyModel(parent)
    , _invalidateOnConcatenatedRowsInserted(invalidateOnConcatenatedRowsInserted)
{
    // Without this, the JavaScript garbage collector could delete a parentless proxy that an
    // invokable method returned to QML.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _selfConnections = {
        connect(this, &QAbstractItemModel::rowsInserted, this, &ZkSortFilterProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::rowsRemoved, this, &ZkSortFilterProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::modelReset, this, &ZkSortFilterProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::layoutChanged, this, &ZkSortFilterProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::dataChanged, this, &ZkSortFilterProxyModel::_onCountMayHaveChanged),
    };
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setDynamicSortFilter(true);
    // Until a sort column is set, the base class keeps source order and does not consult
    // lessThan(). The column chosen here also applies to sources set later.
    sort(0, Qt::AscendingOrder);
}

ZkSortFilterProxyModel::~ZkSortFilterProxyModel()
{
    for (const QMetaObject::Connection& connection : std::as_const(_selfConnections))
        disconnect(connection);
    _cleanUpSource();
    // Still a complete proxy here: concatenations drop us before we go.
    Q_EMIT willBeDestroyed();
}

void ZkSortFilterProxyModel::_cleanUpSource()
{
    if (sourceModel()) {
        for (const QMetaObject::Connection& connection : std::as_const(_sourceConnections))
            disconnect(connection);
    }
    _sourceConnections.clear();
    // Starting again from 0 makes the next refresh report the new source: replacing 5 rows by 5
    // others still emits countChanged, as 0 differs from 5.
    _cachedCount = 0;
    _previousCount = 0;
}

void ZkSortFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    QAbstractItemModel* oldSource = sourceModel();
    if (model == oldSource)
        return;
    _cleanUpSource();

    // An unsuitable model also drops the old source. The counts are already zeroed, so a refresh
    // would find nothing to report and the signals are sent here.
    if (!model || !_isValidSourceModel(model)) {
        QSortFilterProxyModel::setSourceModel(nullptr);
        if (oldSource) {
            Q_EMIT previousCountChanged();
            Q_EMIT countChanged();
        }
        if (model) {
            qCWarning(ZkQuickGeneral) << className() << "warning: sourceModel " << model
                                      << " does not inherit ZkCommonItemListInterface";
        }
        return;
    }

    if (auto* list = qobject_cast<AbstractZkCustomItemListModel*>(model)) {
        _sourceConnections.append(connect(list, &AbstractZkCustomItemListModel::countChanged, this,
                                          &ZkSortFilterProxyModel::_onSourceModelCountChanged));
    } else if (auto* proxy = qobject_cast<ZkSortFilterProxyModel*>(model)) {
        _sourceConnections.append(connect(proxy, &ZkSortFilterProxyModel::countChanged, this,
                                          &ZkSortFilterProxyModel::_onSourceModelCountChanged));
    } else if (auto* concatenation = qobject_cast<ZkConcatenateListsProxyModel*>(model);
               concatenation && _invalidateOnConcatenatedRowsInserted) {
        // Queued because the base class connects to the same signal only further down: a direct
        // call would rebuild the mapping before the base class has handled the inserted rows.
        _sourceConnections.append(connect(concatenation, &QAbstractItemModel::rowsInserted, this,
                                          &ZkSortFilterProxyModel::_onConcatenateListsProxyModelRowsInserted,
                                          Qt::QueuedConnection));
    }

    QSortFilterProxyModel::setSourceModel(model);
    // Connected after the base class has connected its own handler: when the source goes, the
    // base class drops it first, so count() already reads 0 while our signals are delivered.
    _sourceConnections.append(
        connect(model, &QObject::destroyed, this, &ZkSortFilterProxyModel::_onSourceModelDestroyed));

    // The reset has already run a refresh. With 4 rows it went from 0 to 4 and emitted
    // countChanged; with 0 rows it saw no difference, so the signal is sent here. A previousCount
    // other than 0 was likewise announced by a refresh.
    if (_previousCount == 0)
        Q_EMIT previousCountChanged();
    if (count() == 0)
        Q_EMIT countChanged();
}

bool ZkSortFilterProxyModel::_isValidSourceModel(QAbstractItemModel* model)
{
    return model && dynamic_cast<ZkItemModelInterface*>(model);
}

ZkItemModelInterface* ZkSortFilterProxyModel::_sourceItems() const
{
    QAbstractItemModel* model = sourceModel();
    return model ? dynamic_cast<ZkItemModelInterface*>(model) : nullptr;
}

// Read live, not from _cachedCount, so a rowsInserted handler gets the new number even if it runs
// before the refresh.
qsizetype ZkSortFilterProxyModel::count() const
{
    return rowCount(QModelIndex());
}

bool ZkSortFilterProxyModel::isEmpty() const
{
    return rowCount(QModelIndex()) == 0;
}

bool ZkSortFilterProxyModel::contains(QObject* item) const
{
    return indexOf(item) >= 0;
}

// Scans in proxy order, so an item present twice gives its first shown row. With source items A,
// B, C, B rejected and source order descending, the rows are C, A: A gives 1 and B gives -1.
qsizetype ZkSortFilterProxyModel::indexOf(QObject* item) const
{
    if (!item || isEmpty())
        return -1;
    const ZkItemModelInterface* source = _sourceItems();
    if (!source)
        return -1;
    const int n = rowCount(QModelIndex());
    for (int row = 0; row < n; ++row) {
        if (source->get(mapToSource(index(row, 0)).row()) == item)
            return row;
    }
    return -1;
}

QObject* ZkSortFilterProxyModel::get(qsizetype row) const
{
    if (row < 0 || row >= count()) {
        qCWarning(ZkQuickGeneral) << className() << "warning: can not get item at index" << row
                                  << "(index is out of bounds)";
        return nullptr;
    }
    if (const ZkItemModelInterface* source = _sourceItems())
        return source->get(mapToSource(index(int(row), 0)).row());
    qCWarning(ZkQuickGeneral) << className() << "warning: can not get item at index" << row
                              << "(invalid source model)";
    return nullptr;
}

QList<QObject*> ZkSortFilterProxyModel::toQObjectList() const
{
    QList<QObject*> list;
    const ZkItemModelInterface* source = _sourceItems();
    if (isEmpty() || !source)
        return list;
    const int n = rowCount(QModelIndex());
    list.reserve(n);
    for (int row = 0; row < n; ++row) {
        // Null items are left out, so the list can be shorter than count() and its positions need
        // not equal rows.
        if (QObject* item = source->get(mapToSource(index(row, 0)).row()))
            list.append(item);
    }
    return list;
}

QList<QVariant> ZkSortFilterProxyModel::toVariantList() const
{
    QList<QVariant> list;
    const QList<QObject*> items = toQObjectList();
    list.reserve(items.size());
    for (QObject* item : items)
        list.append(QVariant::fromValue(item));
    return list;
}

void ZkSortFilterProxyModel::setSortOrder(Qt::SortOrder order)
{
    if (order == sortOrder())
        return;
    sort(0, order);
    Q_EMIT sortOrderChanged();
}

QHash<int, QByteArray> ZkSortFilterProxyModel::roleNames() const
{
    if (QAbstractItemModel* model = sourceModel())
        return model->roleNames();
    return QSortFilterProxyModel::roleNames();
}

int ZkSortFilterProxyModel::roleForName(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.constBegin(); it != roles.constEnd(); ++it) {
        if (it.value() == utf8)
            return it.key();
    }
    return -1;
}

QString ZkSortFilterProxyModel::className() const
{
    const QMetaObject* meta = metaObject();
    return meta ? QString::fromLatin1(meta->className()) : QStringLiteral("ZkSortFilterProxyModel");
}

void ZkSortFilterProxyModel::invalidate()
{
    QSortFilterProxyModel::invalidate();
    _refreshCount();
}

// Does not re-sort the rows that stay; a change in what isLessThan() depends on needs
// invalidate().
void ZkSortFilterProxyModel::invalidateFilter()
{
    QSortFilterProxyModel::invalidateFilter();
    _refreshCount();
}

bool ZkSortFilterProxyModel::filterAccepts(QObject*, int) const
{
    return true;
}

// Overrides must be strict, giving false for equal items, as the base class sorts with the result.
// Descending order needs no handling here: the base class swaps the operands.
bool ZkSortFilterProxyModel::isLessThan(QObject*, int sourceRow1, QObject*, int sourceRow2) const
{
    return sourceRow1 < sourceRow2;
}

bool ZkSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    QAbstractItemModel* model = sourceModel();
    if (!model)
        return false;
    const QModelIndex index = model->index(sourceRow, 0, sourceParent);
    if (!index.isValid())
        return false;
    return filterAccepts(zkItemFromVariant(model->data(index, qtObjectRole())), sourceRow);
}

// Both indexes belong to the source model, so the rows handed on are source rows, not proxy rows.
bool ZkSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!left.isValid() || !right.isValid())
        return false;
    QObject* leftItem = zkItemFromVariant(left.model()->data(left, qtObjectRole()));
    QObject* rightItem = zkItemFromVariant(right.model()->data(right, qtObjectRole()));
    return isLessThan(leftItem, left.row(), rightItem, right.row());
}

void ZkSortFilterProxyModel::_refreshCount()
{
    const qsizetype n = rowCount(QModelIndex());
    // The old cached value moves to previousCount before the new one is stored: with previous 2,
    // cached 3 and 5 rows, they become 3 and 5. Handlers of previousCountChanged already get 5
    // from count().
    if (_cachedCount != _previousCount) {
        _previousCount = _cachedCount;
        Q_EMIT previousCountChanged();
    }
    if (_cachedCount != n) {
        _cachedCount = n;
        Q_EMIT countChanged();
    }
}

void ZkSortFilterProxyModel::_onSourceModelCountChanged()
{
    _refreshCount();
}

void ZkSortFilterProxyModel::_onCountMayHaveChanged()
{
    _refreshCount();
}

// Rebuilds everything because an insertion at source row 1 moves old row 2 to 3: overrides receive
// source rows, and the base class by itself asks only about the new ones.
void ZkSortFilterProxyModel::_onConcatenateListsProxyModelRowsInserted()
{
    QSortFilterProxyModel::invalidate();
    _refreshCount();
}

void ZkSortFilterProxyModel::_onSourceModelDestroyed(QObject*)
{
    _sourceConnections.clear();
    // With both counts zeroed, _refreshCount() would find no difference, so the signals go out
    // directly.
    _cachedCount = 0;
    _previousCount = 0;
    Q_EMIT previousCountChanged();
    Q_EMIT countChanged();
}
