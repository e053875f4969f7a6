#include "global/basesearchsortfilterproxymodel.h"

#include "utils/ZkStringUtils.h"

namespace {
const QRegularExpression BASESEARCHSORTFILTERPROXYMODEL_REGEX_WHITESPACES(QStringLiteral("\\s+"));
}

BaseSearchSortFilterProxyModel::BaseSearchSortFilterProxyModel(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
}

void BaseSearchSortFilterProxyModel::setsearchPattern(const QString& pattern)
{
    if (pattern == _searchPattern)
        return;
    _searchPattern = pattern;
    _updateSearchPatternRules(false);
    Q_EMIT searchPatternChanged();
}

void BaseSearchSortFilterProxyModel::setsplitInTokens(bool flag)
{
    if (flag == _splitInTokens)
        return;
    _splitInTokens = flag;
    _updateSearchPatternRules(true);
    Q_EMIT splitInTokensChanged();
}

QStringList BaseSearchSortFilterProxyModel::_splitSearchPattern(const QString& text) const
{
    return text.split(BASESEARCHSORTFILTERPROXYMODEL_REGEX_WHITESPACES);
}

bool BaseSearchSortFilterProxyModel::_matchSearchPattern(const QString& text, bool unaccent) const
{
    if (_searchRules.isEmpty())
        return true;
    const QString subject = unaccent ? ZkStringUtils::instance()->unaccent(text) : text;
    for (const QRegularExpression& rule : _searchRules) {
        if (!rule.match(subject).hasMatch())
            return false;
    }
    return true;
}

void BaseSearchSortFilterProxyModel::_updateSearchPatternRules(bool force)
{
    QString prepared = ZkStringUtils::instance()->unaccent(_searchPattern);
    prepared = _splitInTokens ? prepared.simplified() : prepared.trimmed();
    prepared.replace(QLatin1String("."), QLatin1String("\\."));
    prepared.replace(QLatin1String("?"), QLatin1String("\\?"));
    prepared.replace(QLatin1String("("), QLatin1String("\\("));
    prepared.replace(QLatin1String(")"), QLatin1String("\\)"));
    if (!force && prepared == _preparedSearchText)
        return;

    _preparedSearchText = prepared;
    _searchRules.clear();
    if (!prepared.isEmpty()) {
        const QStringList tokens = _splitInTokens ? _splitSearchPattern(prepared) : QStringList{prepared};
        for (const QString& token : tokens)
            _searchRules.append(QRegularExpression(token, QRegularExpression::CaseInsensitiveOption));
    }
    invalidateFilter();
}
