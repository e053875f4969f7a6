#include "global/basesearchsortfilterproxymodel.h"

#include "utils/ZkStringUtils.h"

namespace {
const QRegularExpression BASESEARCHSORTFILTERPROXYMODEL_REGEX_WHITESPACES(QStringLiteral("\\s+"));
}

QRegularExpression BaseSearchSortFilterProxyModel::literalSearchRule(const QString& token)
{
    // The user's text is searched as typed: no character has a pattern meaning.
    return QRegularExpression(QRegularExpression::escape(token), QRegularExpression::CaseInsensitiveOption);
}

QString BaseSearchSortFilterProxyModel::processedSearchPattern(const QString& pattern, bool splitInTokens)
{
    const QString unaccented = ZkStringUtils::instance()->unaccent(pattern);
    return splitInTokens ? unaccented.simplified() : unaccented.trimmed();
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
    return matchesAllRules(_searchRules, text, unaccent);
}

bool BaseSearchSortFilterProxyModel::matchesAllRules(const QList<QRegularExpression>& rules, const QString& text,
                                                     bool unaccent)
{
    if (rules.isEmpty())
        return true;
    const QString subject = unaccent ? ZkStringUtils::instance()->unaccent(text) : text;
    for (const QRegularExpression& rule : rules) {
        if (!rule.match(subject).hasMatch())
            return false;
    }
    return true;
}

void BaseSearchSortFilterProxyModel::_updateSearchPatternRules(bool force)
{
    const QString prepared = processedSearchPattern(_searchPattern, _splitInTokens);
    if (!force && prepared == _preparedSearchText)
        return;

    _preparedSearchText = prepared;
    _searchRules.clear();
    if (!prepared.isEmpty()) {
        const QStringList tokens = _splitInTokens ? _splitSearchPattern(prepared) : QStringList{prepared};
        for (const QString& token : tokens)
            _searchRules.append(literalSearchRule(token));
    }
    invalidateFilter();
}
