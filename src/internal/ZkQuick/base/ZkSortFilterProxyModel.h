#pragma once

#include <QList>
#include <QSortFilterProxyModel>

#include "base/ZkItemModelInterface.h"
#include "base/ZkItemModelIterators.h"

// Sort/filter proxy over the toolkit's item models (list models, other proxies,
// concatenations). Subclasses decide by item object through filterAccepts() and isLessThan().
// The proxy offers the toolkit's item API itself, so it can feed another proxy or a
// concatenation. previousCount is the count as it stood before the last change.
class ZkSortFilterProxyModel : public QSortFilterProxyModel, public ZkItemModelInterface
{
    Q_OBJECT
    Q_INTERFACES(ZkItemModelInterface)
    Q_PROPERTY(qsizetype count READ count NOTIFY countChanged)
    Q_PROPERTY(qsizetype previousCount READ previousCount NOTIFY previousCountChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)

public:
    explicit ZkSortFilterProxyModel(QObject* parent = nullptr);
    // With invalidateOnConcatenatedRowsInserted, rows inserted into a concatenating source cause
    // a full re-sort and re-filter on a later pass of the event loop.
    ZkSortFilterProxyModel(bool invalidateOnConcatenatedRowsInserted, QObject* parent);
    ~ZkSortFilterProxyModel() override;

    static constexpr int QtObjectRole() { return Qt::UserRole; }
    static constexpr int qtObjectRole() { return Qt::UserRole + 1; }

    void setSourceModel(QAbstractItemModel* sourceModel) override;

    qsizetype count() const override;
    Q_INVOKABLE qsizetype size() const override { return count(); }
    Q_INVOKABLE bool isEmpty() const override;
    qsizetype previousCount() const { return _previousCount; }
    Q_INVOKABLE bool contains(QObject* item) const override;
    Q_INVOKABLE qsizetype indexOf(QObject* item) const override;
    Q_INVOKABLE QObject* get(qsizetype index) const override;
    Q_INVOKABLE QList<QVariant> toVariantList() const override;
    QList<QObject*> toQObjectList() const override;
    QList<QObject*> toList() const { return toQObjectList(); }

    void setSortOrder(Qt::SortOrder order);

    QHash<int, QByteArray> roleNames() const override;
    int roleForName(const QString& name) const;
    QString className() const;

    // Re-runs the filter, then refreshes the count. Subclasses call it when their criteria change.
    void invalidateFilter();

    ZkQObjectItemModelIterator begin() { return ZkQObjectItemModelIterator::begin(this); }
    ZkQObjectItemModelIterator end() { return ZkQObjectItemModelIterator::end(this); }
    ZkQObjectItemModelIterator::reverse_iterator rbegin() { return ZkQObjectItemModelIterator::rbegin(this); }
    ZkQObjectItemModelIterator::reverse_iterator rend() { return ZkQObjectItemModelIterator::rend(this); }
    ZkQObjectItemModelConstIterator begin() const { return cbegin(); }
    ZkQObjectItemModelConstIterator end() const { return cend(); }
    ZkQObjectItemModelConstIterator cbegin() const { return ZkQObjectItemModelConstIterator::begin(this); }
    ZkQObjectItemModelConstIterator cend() const { return ZkQObjectItemModelConstIterator::end(this); }
    ZkQObjectItemModelConstIterator::reverse_iterator rbegin() const { return crbegin(); }
    ZkQObjectItemModelConstIterator::reverse_iterator rend() const { return crend(); }
    ZkQObjectItemModelConstIterator::reverse_iterator crbegin() const
    {
        return ZkQObjectItemModelConstIterator::rbegin(this);
    }
    ZkQObjectItemModelConstIterator::reverse_iterator crend() const { return ZkQObjectItemModelConstIterator::rend(this); }

public Q_SLOTS:
    // Full re-filter and re-sort, then the count refresh.
    void invalidate();

Q_SIGNALS:
    void willBeDestroyed();
    void countChanged();
    void previousCountChanged();
    void sortOrderChanged();

protected:
    // Whether the row's item is shown. Default: every row.
    virtual bool filterAccepts(QObject* item, int sourceRow) const;
    // Whether item1 comes before item2. Default: source order.
    virtual bool isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const;

    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

    // The count refresh alone.
    void _filterUpdated() { _refreshCount(); }
    static bool _isValidSourceModel(QAbstractItemModel* model);

protected Q_SLOTS:
    void _onSourceModelCountChanged();
    void _onSourceModelDestroyed(QObject* object);
    void _onCountMayHaveChanged();
    void _onConcatenateListsProxyModelRowsInserted();

private:
    void _refreshCount();
    void _cleanUpSource();
    ZkItemModelInterface* _sourceItems() const;

    qsizetype _cachedCount = 0;
    qsizetype _previousCount = 0;
    bool _invalidateOnConcatenatedRowsInserted = true;
    QList<QMetaObject::Connection> _selfConnections;
    QList<QMetaObject::Connection> _sourceConnections;
};
