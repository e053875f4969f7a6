#pragma once

#include <QQmlParserStatus>
#include <QQmlScriptString>
#include <QSortFilterProxyModel>

class QQmlContext;
class QQmlExpression;

// Sort/filter proxy driven by two QML expressions written in place:
//   filterAcceptsFunction sees "model" (role name -> value of the row) and "index" (source row);
//   isLessThanFunction sees "model1", "index1", "model2", "index2".
// Each expression also sees the ids and properties of the document that declares the proxy, and
// the rows are decided again when a property it read changes. Accepts any item model as source.
class ZkQmlSortFilterProxyModel : public QSortFilterProxyModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QQmlScriptString filterAcceptsFunction READ filterAcceptsFunction WRITE setfilterAcceptsFunction NOTIFY
                   filterAcceptsFunctionChanged)
    Q_PROPERTY(QQmlScriptString isLessThanFunction READ isLessThanFunction WRITE setisLessThanFunction NOTIFY
                   isLessThanFunctionChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)

public:
    explicit ZkQmlSortFilterProxyModel(QObject* parent = nullptr);
    ~ZkQmlSortFilterProxyModel() override;

    void setSourceModel(QAbstractItemModel* sourceModel) override;
    int count() const { return rowCount(QModelIndex()); }

    QQmlScriptString filterAcceptsFunction() const { return _filterAcceptsFunction; }
    void setfilterAcceptsFunction(const QQmlScriptString& script);
    QQmlScriptString isLessThanFunction() const { return _isLessThanFunction; }
    void setisLessThanFunction(const QQmlScriptString& script);

    void setSortOrder(Qt::SortOrder order);

    // Before completion nothing; after it, re-filter then refresh the count.
    void invalidateFilter();

    void classBegin() override {}
    void componentComplete() override;

public Q_SLOTS:
    // Before completion nothing; after it, re-filter and re-sort, then refresh the count.
    void invalidate();

Q_SIGNALS:
    void filterAcceptsFunctionChanged();
    void isLessThanFunctionChanged();
    void countChanged();
    void sortOrderChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

    void _filterUpdated() { _refreshCount(); }

private Q_SLOTS:
    void _onCountMayHaveChanged();
    void _onSourceModelDestroyed(QObject* object);
    void _onFilterEvaluateableExpressionValueChanged();
    void _onIsLessThanEvaluateableExpressionValueChanged();

private:
    void _refreshCount();
    QVariantMap _placeholderMap() const;
    QVariantMap _rowMap(const QModelIndex& index) const;
    void _dropWatch(QQmlContext*& context, QQmlExpression*& expression);

    QQmlScriptString _filterAcceptsFunction;
    QQmlScriptString _isLessThanFunction;
    bool _isCompleted = false;
    int _cachedCount = 0;
    QQmlContext* _filterEvaluateableContext = nullptr;
    QQmlExpression* _filterEvaluateableExpression = nullptr;
    QQmlContext* _isLessThanEvaluateableContext = nullptr;
    QQmlExpression* _isLessThanEvaluateableExpression = nullptr;
    QList<QMetaObject::Connection> _selfConnections;
};
