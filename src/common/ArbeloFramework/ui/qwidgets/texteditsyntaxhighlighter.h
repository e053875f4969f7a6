#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextBlock>

#include "ui/qwidgets/syntax/syntaxhighlighting.h"

// The list of "^pattern$" expressions of the patterns, in order.
QList<QRegularExpression> recompileAll(const QStringList& patterns);
// Whether the text is empty or one of the expressions matches it.
bool lineIsEmpty(const QString& text, const QList<QRegularExpression>& patterns);

// The code editor's highlighter: the syntax highlighting of its definition and theme, visible
// whitespace in the theme's tab-marker colour, the brace and quote vocabulary with a balanced
// search across lines that skips quoted text, the visual indentation of a line, and the folding
// rules (region folds of the definition, or indentation folds when the definition asks for them).
// A folded fold start has a user state above 0; the blocks of its fold are hidden.
class TextEditSyntaxHighlighter : public SyntaxHighlighting::SyntaxHighlighter
{
    Q_OBJECT

public:
    explicit TextEditSyntaxHighlighter(QTextDocument* document);

    int tabWidth() const { return _tabWidth; }
    void settabWidth(int width);

    // Visual width of the leading whitespace (tabs to the next tab stop); the number of leading
    // whitespace characters through count when it is not null.
    int leadingIndentation(const QString& text, int* count = nullptr) const;

    bool isFoldable(const QTextBlock& block) const;
    QTextBlock findFoldEnd(const QTextBlock& start) const;
    QTextBlock findFirstFoldStart(const QTextBlock& block) const;
    QTextBlock findFoldableBlock(const QTextBlock& block) const;
    bool foldContains(const QTextBlock& start, const QTextBlock& block) const;
    // Fold (unfold) the fold the block starts; block then refers to the fold's end, or is invalid.
    void foldBlock(QTextBlock& block) const;
    void unfoldBlock(QTextBlock& block) const;

    static bool isFolded(const QTextBlock& block);
    static void hideBlock(QTextBlock& block);
    static void showBlock(QTextBlock& block);
    static bool isQuote(const QChar& c);
    static bool isOpenBrace(const QChar& c);
    static bool isCloseBrace(const QChar& c);
    static QChar matchingBraces(const QChar& c);
    static bool checkMatchingBraces(const QChar& a, const QChar& b);
    static bool isStartOfFoldableCodeBlock(const QChar& c) { return c == QLatin1Char('{'); }
    static bool isEndOfFoldableCodeBlock(const QChar& c) { return c == QLatin1Char('}'); }
    // (matches, document position) of the brace that balances the opening brace at column of block;
    // position -1 when there is none.
    static QPair<bool, int> findNextBrace(const QTextBlock& block, int column);
    // The same backwards, for the closing brace just before column.
    static QPair<bool, int> findPreviousBrace(const QTextBlock& block, int column);

protected:
    void highlightBlock(const QString& text) override;

private:
    const QList<QRegularExpression>& _ignoreList() const;

    int _tabWidth = 2;
    mutable QString _ignoreListOf;
    mutable QList<QRegularExpression> _ignoreListCompiled;
};
