#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "base/ZkSortFilterProxyModel.h"

// Base of the filters behind the editor's search fields: turns the text typed by the user into
// search rules (one case-insensitive regular expression per blank-separated token, or one for the
// whole text; ".", "?", "(" and ")" are taken as typed) and tells whether a text satisfies all of
// them. Derived filters pick the text of each
// item and ask _matchSearchPattern. GUI thread only.
class BaseSearchSortFilterProxyModel : public ZkSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString searchPattern READ searchPattern WRITE setsearchPattern NOTIFY searchPatternChanged)
    Q_PROPERTY(bool splitInTokens READ splitInTokens WRITE setsplitInTokens NOTIFY splitInTokensChanged)

public:
    explicit BaseSearchSortFilterProxyModel(QObject* parent = nullptr);

    QString searchPattern() const { return _searchPattern; }
    void setsearchPattern(const QString& pattern);
    bool splitInTokens() const { return _splitInTokens; }
    void setsplitInTokens(bool flag);

    bool hasSearchPattern() const { return !_searchRules.isEmpty(); }

    // The pattern as the rules are made of it: accents folded, whitespace simplified (split into
    // tokens) or trimmed (one piece).
    static QString processedSearchPattern(const QString& pattern, bool splitInTokens);
    // The processed pattern with ".", "?", "(" and ")" escaped: the text the rules are built
    // from, where every other character keeps its meaning in a regular expression ("*", "[a-z]").
    static QString preparedSearchText(const QString& pattern, bool splitInTokens);
    // The case-insensitive rule of one token (or of the whole text) of the prepared text. A
    // token that is no valid expression ("[abc") gives a rule that matches nothing.
    static QRegularExpression searchRule(const QString& token);
    // No rule, or every rule finds a match in the text (accents folded first when asked); an
    // invalid rule matches nothing, without a word.
    static bool matchesAllRules(const QList<QRegularExpression>& rules, const QString& text, bool unaccent);

    virtual QStringList _splitSearchPattern(const QString& text) const;
    virtual bool _matchSearchPattern(const QString& text, bool unaccent) const;

Q_SIGNALS:
    void searchPatternChanged();
    void splitInTokensChanged();

private:
    void _updateSearchPatternRules(bool force);

    QString _searchPattern;
    bool _splitInTokens = true;
    QList<QRegularExpression> _searchRules;
    QString _preparedSearchText;
};
