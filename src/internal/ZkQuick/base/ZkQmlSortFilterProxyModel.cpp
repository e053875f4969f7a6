/*
 * Filters and sorts a source model with scripts written in QML. For each row or pair of rows
 * tested, filterAcceptsRow() and lessThan() evaluate the script in a temporary context that holds
 * the role values and source row numbers. Beside these, each script has a long-lived expression,
 * evaluated once on placeholder values, whose only task is to report when a property the script
 * read has changed, which invalidates the proxy. Invalidation is held back until
 * componentComplete(), and _refreshCount() turns the resulting row changes into countChanged.
 */
#include "base/ZkQmlSortFilterProxyModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QtDebug>

#include "ZkQuickGeneral.h"

ZkQmlSortFilterProxyModel::ZkQmlSortFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    _selfConnections = {
        connect(this, &QAbstractItemModel::rowsInserted, this, &ZkQmlSortFilterProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::rowsRemoved, this, &ZkQmlSortFilterProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::modelReset, this, &ZkQmlSortFilterProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::layoutChanged, this, &ZkQmlSortFilterProxyModel::_onCountMayHaveChanged),
        connect(this, &QAbstractItemModel::dataChanged, this, &ZkQmlSortFilterProxyModel::_onCountMayHaveChanged),
    };
    setDynamicSortFilter(true);
    // A sort column must be set for the base class to call lessThan() at all; with dynamic sorting
    // on, source changes are then sorted in as they arrive.
    sort(0, Qt::AscendingOrder);
}

ZkQmlSortFilterProxyModel::~ZkQmlSortFilterProxyModel()
{
    // Cut before the base destructors run, so a signal emitted from there can't reach a slot of
    // this class, whose own part is already gone.
    for (const QMetaObject::Connection& connection : std::as_const(_selfConnections))
        disconnect(connection);
    _dropWatch(_filterEvaluateableContext, _filterEvaluateableExpression);
    _dropWatch(_isLessThanEvaluateableContext, _isLessThanEvaluateableExpression);
}

void ZkQmlSortFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    QAbstractItemModel* oldSource = sourceModel();
    if (model == oldSource)
        return;
    if (oldSource)
        disconnect(oldSource, &QObject::destroyed, this, &ZkQmlSortFilterProxyModel::_onSourceModelDestroyed);
    QSortFilterProxyModel::setSourceModel(model);
    if (model)
        connect(model, &QObject::destroyed, this, &ZkQmlSortFilterProxyModel::_onSourceModelDestroyed);
    // Emitted for each change of source, even between models of equal length. The base class's
    // model reset has already run _refreshCount(), so a swap that changes the count can signal
    // twice.
    Q_EMIT countChanged();
}

// Takes the pointers by reference so one routine serves both watches and leaves them null for the
// next setter call. The expression goes first because it refers to the context; the context has no
// QObject parent and must be deleted by hand.
void ZkQmlSortFilterProxyModel::_dropWatch(QQmlContext*& context, QQmlExpression*& expression)
{
    if (expression) {
        disconnect(expression, nullptr, this, nullptr);
        delete expression;
        expression = nullptr;
    }
    delete context;
    context = nullptr;
}

QVariantMap ZkQmlSortFilterProxyModel::_placeholderMap() const
{
    QVariantMap map;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.constBegin(); it != roles.constEnd(); ++it)
        map.insert(QString::fromUtf8(it.value()), QVariant()); // undefined in the expression
    return map;
}

// Copies every role of a source row, so the cost grows with the roles: with 6 roles, filtering 100
// rows makes 600 data() calls and each comparison makes 12. The source must not be null; both
// callers check that.
QVariantMap ZkQmlSortFilterProxyModel::_rowMap(const QModelIndex& index) const
{
    QVariantMap map;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.constBegin(); it != roles.constEnd(); ++it)
        map.insert(QString::fromUtf8(it.value()), sourceModel()->data(index, it.key()));
    return map;
}

void ZkQmlSortFilterProxyModel::setfilterAcceptsFunction(const QQmlScriptString& script)
{
    if (script == _filterAcceptsFunction)
        return;
    _dropWatch(_filterEvaluateableContext, _filterEvaluateableExpression);
    _filterAcceptsFunction = script;
    if (QQmlContext* parentContext = qmlContext(this); parentContext && !script.isEmpty()) {
        _filterEvaluateableContext = new QQmlContext(parentContext);
        _filterEvaluateableContext->setContextProperty(QStringLiteral("model"), _placeholderMap());
        _filterEvaluateableContext->setContextProperty(QStringLiteral("index"), -1);
        _filterEvaluateableExpression = new QQmlExpression(script, _filterEvaluateableContext, nullptr, this);
        connect(_filterEvaluateableExpression, &QQmlExpression::valueChanged, this,
                &ZkQmlSortFilterProxyModel::_onFilterEvaluateableExpressionValueChanged);
        // Must precede evaluate(), which records the properties to watch while it runs. For a
        // script like model.price < root.limit, price is undefined here, yet limit is read and so
        // watched. The result itself is not used.
        _filterEvaluateableExpression->setNotifyOnValueChanged(true);
        _filterEvaluateableExpression->evaluate();
        if (_filterEvaluateableExpression->hasError()) {
            qCWarning(ZkQuickGeneral)
                << "void ZkQmlSortFilterProxyModel::setfilterAcceptsFunction(ZkBestTypeDef<QQmlScriptString>)"
                << " warnings:" << _filterEvaluateableExpression->error();
        }
    }
    Q_EMIT filterAcceptsFunctionChanged();
}

void ZkQmlSortFilterProxyModel::setisLessThanFunction(const QQmlScriptString& script)
{
    if (script == _isLessThanFunction)
        return;
    _dropWatch(_isLessThanEvaluateableContext, _isLessThanEvaluateableExpression);
    _isLessThanFunction = script;
    if (QQmlContext* parentContext = qmlContext(this); parentContext && !script.isEmpty()) {
        const QVariantMap placeholder = _placeholderMap();
        _isLessThanEvaluateableContext = new QQmlContext(parentContext);
        // Same watch as for the filter, with one placeholder row for each side of the comparison.
        _isLessThanEvaluateableContext->setContextProperty(QStringLiteral("model1"), placeholder);
        _isLessThanEvaluateableContext->setContextProperty(QStringLiteral("index1"), -1);
        _isLessThanEvaluateableContext->setContextProperty(QStringLiteral("model2"), placeholder);
        _isLessThanEvaluateableContext->setContextProperty(QStringLiteral("index2"), -1);
        _isLessThanEvaluateableExpression = new QQmlExpression(script, _isLessThanEvaluateableContext, nullptr, this);
        connect(_isLessThanEvaluateableExpression, &QQmlExpression::valueChanged, this,
                &ZkQmlSortFilterProxyModel::_onIsLessThanEvaluateableExpressionValueChanged);
        _isLessThanEvaluateableExpression->setNotifyOnValueChanged(true);
        _isLessThanEvaluateableExpression->evaluate();
        if (_isLessThanEvaluateableExpression->hasError()) {
            qCWarning(ZkQuickGeneral)
                << "void ZkQmlSortFilterProxyModel::setisLessThanFunction(ZkBestTypeDef<QQmlScriptString>)"
                << " warnings:" << _isLessThanEvaluateableExpression->error();
        }
    }
    Q_EMIT isLessThanFunctionChanged();
}

void ZkQmlSortFilterProxyModel::setSortOrder(Qt::SortOrder order)
{
    if (order == sortOrder())
        return;
    sort(0, order);
    Q_EMIT sortOrderChanged();
}

void ZkQmlSortFilterProxyModel::invalidate()
{
    // While QML is still setting properties the request is dropped; componentComplete() makes up
    // for it with one full invalidation.
    if (!_isCompleted)
        return;
    QSortFilterProxyModel::invalidate();
    _refreshCount();
}

void ZkQmlSortFilterProxyModel::invalidateFilter()
{
    if (!_isCompleted)
        return;
    QSortFilterProxyModel::invalidateFilter();
    _refreshCount();
}

void ZkQmlSortFilterProxyModel::componentComplete()
{
    _isCompleted = true;
    QSortFilterProxyModel::invalidate();
    _refreshCount();
}

// Anything that prevents a verdict shows the row: no source, no script, no QML context or a script
// error. Otherwise the result is taken as a boolean, so 0 or undefined hides the row.
bool ZkQmlSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    QAbstractItemModel* model = sourceModel();
    if (!model || _filterAcceptsFunction.isEmpty())
        return true;
    const QModelIndex index = model->index(sourceRow, 0, sourceParent);
    QQmlContext* parentContext = qmlContext(this);
    if (!index.isValid() || !parentContext)
        return true;
    // Declared before the expression that uses it, so it is destroyed after it.
    QQmlContext context(parentContext);
    context.setContextProperty(QStringLiteral("model"), _rowMap(index));
    context.setContextProperty(QStringLiteral("index"), sourceRow);
    QQmlExpression expression(_filterAcceptsFunction, &context, nullptr);
    const QVariant result = expression.evaluate();
    if (expression.hasError()) {
        qCWarning(ZkQuickGeneral)
            << "virtual bool ZkQmlSortFilterProxyModel::filterAcceptsRow(int, const QModelIndex &) const"
            << " error:" << expression.error();
        return true;
    }
    return result.toBool();
}

// The script has to be a strict "less than": for two rows holding 5, model1.n < model2.n is false
// both ways and they count as equal, while <= would claim each comes before the other. Without
// script, source or context the base class compares the rows.
bool ZkQmlSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    QQmlContext* parentContext = qmlContext(this);
    if (!sourceModel() || _isLessThanFunction.isEmpty() || !parentContext)
        return QSortFilterProxyModel::lessThan(left, right);
    QQmlContext context(parentContext);
    context.setContextProperty(QStringLiteral("model1"), _rowMap(left));
    context.setContextProperty(QStringLiteral("index1"), left.row());
    context.setContextProperty(QStringLiteral("model2"), _rowMap(right));
    context.setContextProperty(QStringLiteral("index2"), right.row());
    QQmlExpression expression(_isLessThanFunction, &context, nullptr);
    const QVariant result = expression.evaluate();
    if (expression.hasError()) {
        qCWarning(ZkQuickGeneral)
            << "virtual bool ZkQmlSortFilterProxyModel::lessThan(const QModelIndex &, const QModelIndex &) const"
            << " error:" << expression.error();
        // A pair whose script fails in both directions counts as equal.
        return false;
    }
    return result.toBool();
}

void ZkQmlSortFilterProxyModel::_refreshCount()
{
    const int n = rowCount(QModelIndex());
    if (n == _cachedCount)
        return;
    // Stored before the signal, so a handler that triggers another refresh compares with the
    // current number. Since repeated calls with the same count are silent, callers may refresh
    // after an invalidation whose row signals have already done so.
    _cachedCount = n;
    Q_EMIT countChanged();
}

void ZkQmlSortFilterProxyModel::_onCountMayHaveChanged()
{
    _refreshCount();
}

void ZkQmlSortFilterProxyModel::_onSourceModelDestroyed(QObject*)
{
    _refreshCount();
}

void ZkQmlSortFilterProxyModel::_onFilterEvaluateableExpressionValueChanged()
{
    if (!_isCompleted)
        return;
    // The order does not depend on this script, so re-filtering is enough here.
    QSortFilterProxyModel::invalidateFilter();
    _refreshCount();
}

void ZkQmlSortFilterProxyModel::_onIsLessThanEvaluateableExpressionValueChanged()
{
    if (!_isCompleted)
        return;
    // A changed comparison needs the full invalidation, which sorts again as well as filters.
    QSortFilterProxyModel::invalidate();
    _refreshCount();
}
