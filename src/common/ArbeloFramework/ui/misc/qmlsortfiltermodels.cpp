/*
 * Proxies for QML lists: one orders Speed items by value, the other filters text rows by a search
 * pattern. In the text proxy both setters lead to _updateSearchPatternRules, which compiles the
 * pattern into _searchRules and refilters; filterAcceptsRow then reads those rules for each row.
 * Signals that may alter the row count lead to _onCountMayHaveChanged, which compares with
 * _lastCount and emits only on a difference.
 */
#include "ui/misc/qmlsortfiltermodels.h"

#include <QJSEngine>

#include <cmath>

#include "global/basesearchsortfilterproxymodel.h"

namespace {
const QRegularExpression WHITESPACES(QStringLiteral("\\s+"));

// The pattern with ".", "?", "(" and ")" escaped; every other character keeps its meaning in a
// regular expression ("a|b", "x*").
QString escapedSearchPattern(QString pattern)
{
    // "a.b(c)" becomes "a\.b\(c\)". No replacement inserts a character that a later one looks for,
    // so nothing is escaped twice.
    return pattern.replace(QLatin1Char('.'), QLatin1String("\\."))
        .replace(QLatin1Char('?'), QLatin1String("\\?"))
        .replace(QLatin1Char('('), QLatin1String("\\("))
        .replace(QLatin1Char(')'), QLatin1String("\\)"));
}
} // namespace

Speed::Speed(double value, QObject* parent)
    : QObject(parent)
    , _value(value)
    , _label(QStringLiteral("x%1").arg(value, 0, 'f', 1))
{
    // Keeps the garbage collector from deleting a Speed that a script has merely read.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

QmlSortFilterSpeeds::QmlSortFilterSpeeds(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}

bool QmlSortFilterSpeeds::filterAccepts(QObject* item, int) const
{
    return qobject_cast<Speed*>(item) != nullptr;
}

bool QmlSortFilterSpeeds::isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const
{
    auto* leftSpeed = qobject_cast<Speed*>(left);
    auto* rightSpeed = qobject_cast<Speed*>(right);
    if (leftSpeed != nullptr && rightSpeed != nullptr)
        return leftSpeed->value() < rightSpeed->value();
    // Without two speeds to compare, the rows decide, which still gives a consistent order.
    return leftRow < rightRow;
}

QmlSortFilterQStringListModel::QmlSortFilterQStringListModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    const auto slot = &QmlSortFilterQStringListModel::_onCountMayHaveChanged;
    _countConnections = {connect(this, &QAbstractItemModel::rowsInserted, this, slot),
                         connect(this, &QAbstractItemModel::rowsRemoved, this, slot),
                         connect(this, &QAbstractItemModel::modelReset, this, slot),
                         connect(this, &QAbstractItemModel::layoutChanged, this, slot),
                         connect(this, &QAbstractItemModel::dataChanged, this, slot)};
    // Dynamic sorting keeps the order current as the source changes, and sort() switches sorting
    // on; lessThan then yields source order.
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

QmlSortFilterQStringListModel::~QmlSortFilterQStringListModel()
{
    // Cut before the members and base classes are destroyed, so a signal from their teardown can't
    // reach a slot that uses them.
    for (const QMetaObject::Connection& connection : std::as_const(_countConnections))
        disconnect(connection);
}

void QmlSortFilterQStringListModel::setsearchPattern(const QString& pattern)
{
    if (pattern == _searchPattern)
        return;
    _searchPattern = pattern;
    _updateSearchPatternRules(false);
    emit searchPatternChanged();
}

void QmlSortFilterQStringListModel::setsplitInTokens(bool value)
{
    if (value == _splitInTokens)
        return;
    _splitInTokens = value;
    // Forced because the rules depend on the flag even when the text stays equal: "a b" is two
    // rules when split and one when not.
    _updateSearchPatternRules(true);
    emit splitInTokensChanged();
}

void QmlSortFilterQStringListModel::_updateSearchPatternRules(bool force)
{
    const QString prepared =
        escapedSearchPattern(BaseSearchSortFilterProxyModel::processedSearchPattern(_searchPattern, _splitInTokens));
    if (!force && prepared == _preparedSearchText)
        return;
    _preparedSearchText = prepared;
    _searchRules.clear();
    _hasInvalidSearchRule = false;
    if (!prepared.isEmpty()) {
        const QStringList tokens = _splitInTokens ? prepared.split(WHITESPACES) : QStringList{prepared};
        for (const QString& token : tokens) {
            _searchRules.append(QRegularExpression(token, QRegularExpression::CaseInsensitiveOption));
            // One invalid token is enough to make filterAcceptsRow reject every row.
            _hasInvalidSearchRule = _hasInvalidSearchRule || !_searchRules.constLast().isValid();
        }
    }
    invalidateFilter();
}

void QmlSortFilterQStringListModel::invalidateFilter()
{
    QSortFilterProxyModel::invalidateFilter();
    // Catches a changed count that no row signal reported; if one did, _lastCount already matches
    // and this does nothing.
    _onCountMayHaveChanged();
}

void QmlSortFilterQStringListModel::setSourceModel(QAbstractItemModel* model)
{
    if (model == sourceModel())
        return;
    // Otherwise the old model's later destruction would still call the slot here.
    if (QAbstractItemModel* previous = sourceModel())
        disconnect(previous, &QObject::destroyed, this, &QmlSortFilterQStringListModel::_onCountMayHaveChanged);
    QSortFilterProxyModel::setSourceModel(model);
    if (model != nullptr)
        connect(model, &QObject::destroyed, this, &QmlSortFilterQStringListModel::_onCountMayHaveChanged);
    // Stored and announced without a comparison. The model reset inside the base call may already
    // have emitted countChanged, so handlers must bear two signals for one switch.
    _lastCount = rowCount();
    emit countChanged();
}

bool QmlSortFilterQStringListModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (_searchRules.isEmpty())
        return true;
    if (_hasInvalidSearchRule)
        return false; // a pattern that is no regular expression matches no text
    const QAbstractItemModel* source = sourceModel();
    if (source == nullptr)
        return false;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    if (!index.isValid())
        return false;
    return BaseSearchSortFilterProxyModel::matchesAllRules(_searchRules, index.data(Qt::DisplayRole).toString(), true);
}

bool QmlSortFilterQStringListModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Both indexes belong to the source model, so comparing their rows reproduces its order.
    return left.row() < right.row();
}

void QmlSortFilterQStringListModel::_onCountMayHaveChanged()
{
    const int rows = rowCount();
    if (rows == _lastCount)
        return;
    _lastCount = rows;
    emit countChanged();
}
