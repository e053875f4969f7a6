/*
 * Turns a typed pattern into a list of search rules and tests texts against them. Both setters
 * lead to _updateSearchPatternRules, which rebuilds the rules and refilters before the change
 * signal goes out; matching only reads the rules. The static functions use no object state, so
 * they give the same rules without a model.
 */
#include "global/basesearchsortfilterproxymodel.h"

#include "utils/ZkStringUtils.h"

namespace {
const QRegularExpression BASESEARCHSORTFILTERPROXYMODEL_REGEX_WHITESPACES(QStringLiteral("\\s+"));
}

QString BaseSearchSortFilterProxyModel::processedSearchPattern(const QString& pattern, bool splitInTokens)
{
    const QString unaccented = ZkStringUtils::instance()->unaccent(pattern);
    return splitInTokens ? unaccented.simplified() : unaccented.trimmed();
}

QString BaseSearchSortFilterProxyModel::preparedSearchText(const QString& pattern, bool splitInTokens)
{
    QString prepared = processedSearchPattern(pattern, splitInTokens);
    // None of the four replacements inserts a character that a later one looks for, so nothing is
    // escaped twice: "a.b (c" becomes "a\.b \(c".
    prepared.replace(QLatin1Char('.'), QLatin1String("\\."));
    prepared.replace(QLatin1Char('?'), QLatin1String("\\?"));
    prepared.replace(QLatin1Char('('), QLatin1String("\\("));
    prepared.replace(QLatin1Char(')'), QLatin1String("\\)"));
    return prepared;
}

QRegularExpression BaseSearchSortFilterProxyModel::searchRule(const QString& token)
{
    return QRegularExpression(token, QRegularExpression::CaseInsensitiveOption);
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
    // Typing a blank after "foo" changes the pattern but not the prepared text: the rules stay and
    // nothing is refiltered, yet the signal is still emitted.
    _updateSearchPatternRules(false);
    Q_EMIT searchPatternChanged();
}

void BaseSearchSortFilterProxyModel::setsplitInTokens(bool flag)
{
    if (flag == _splitInTokens)
        return;
    _splitInTokens = flag;
    // Forced, because "foo bar" is prepared alike in both modes but gives two rules when split and
    // one when not.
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
    // The pattern always has its accents folded, so passing false suits a text that is already
    // folded.
    const QString subject = unaccent ? ZkStringUtils::instance()->unaccent(text) : text;
    for (const QRegularExpression& rule : rules) {
        // (An invalid rule is not matched at all: that would log a warning per item.)
        if (!rule.isValid() || !rule.match(subject).hasMatch())
            return false;
    }
    return true;
}

void BaseSearchSortFilterProxyModel::_updateSearchPatternRules(bool force)
{
    const QString prepared = preparedSearchText(_searchPattern, _splitInTokens);
    if (!force && prepared == _preparedSearchText)
        return;

    _preparedSearchText = prepared;
    _searchRules.clear();
    // Splitting an empty text would still yield one empty token, and hasSearchPattern() would then
    // be true.
    if (!prepared.isEmpty()) {
        const QStringList tokens = _splitInTokens ? _splitSearchPattern(prepared) : QStringList{prepared};
        for (const QString& token : tokens)
            _searchRules.append(searchRule(token));
    }
    // Comes last, so that rows are judged by the complete new rules.
    invalidateFilter();
}
