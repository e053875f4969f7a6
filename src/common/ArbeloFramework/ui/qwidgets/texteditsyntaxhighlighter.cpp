/*
 * Drives three services for the code editor over a QTextDocument: colouring, balanced brace search
 * and line folding. Highlighting runs block by block and paints whitespace last. Brace searches
 * feed characters one at a time, forwards or backwards, into a shared step function that keeps a
 * stack of open braces and quotes. Folding derives each fold's extent afresh from the text, by
 * region or by indentation, and stores only a folded mark in the start block's user state and the
 * visibility of the blocks below it. Fold and unfold change blocks without asking the document for
 * a new layout, so that is left to the caller.
 */
#include "ui/qwidgets/texteditsyntaxhighlighter.h"

#include <QHash>
#include <QSet>
#include <QTextDocument>

namespace {

const QSet<QChar> QUOTES = {QLatin1Char('"'), QLatin1Char('\'')};
const QSet<QChar> OPEN_BRACES = {QLatin1Char('('), QLatin1Char('{'), QLatin1Char('[')};
const QSet<QChar> CLOSE_BRACES = {QLatin1Char(')'), QLatin1Char('}'), QLatin1Char(']')};
// Holds both directions, because a backward search pops a closing brace and compares it with an
// opening one.
const QHash<QChar, QChar> MATCHING_BRACES = {
    {QLatin1Char('('), QLatin1Char(')')}, {QLatin1Char(')'), QLatin1Char('(')}, {QLatin1Char('{'), QLatin1Char('}')},
    {QLatin1Char('}'), QLatin1Char('{')}, {QLatin1Char('['), QLatin1Char(']')}, {QLatin1Char(']'), QLatin1Char('[')},
};
const QRegularExpression REGEX_WHITESPACES(QStringLiteral("\\s+"));

// One step of the balanced search over a character; returns true when the search ends, with the
// result in found.
bool braceStep(QList<QChar>& stack, QChar c, bool forward, int position, QPair<bool, int>& found)
{
    // A quote on top of the stack means the search is inside quoted text, where only the same
    // quote character has an effect: in "it's" the apostrophe is skipped.
    const bool quoted = !stack.isEmpty() && TextEditSyntaxHighlighter::isQuote(stack.last());
    if (TextEditSyntaxHighlighter::isQuote(c)) {
        if (quoted) {
            if (stack.last() == c)
                stack.removeLast();
        } else {
            stack.append(c);
        }
        return false;
    }
    if (quoted)
        return false;
    const bool opens = forward ? TextEditSyntaxHighlighter::isOpenBrace(c) : TextEditSyntaxHighlighter::isCloseBrace(c);
    const bool closes = forward ? TextEditSyntaxHighlighter::isCloseBrace(c) : TextEditSyntaxHighlighter::isOpenBrace(c);
    if (opens) {
        stack.append(c);
        return false;
    }
    if (!closes)
        return false;
    // A closing brace came before anything was opened, so there is nothing to balance.
    if (stack.isEmpty()) {
        found = {false, -1};
        return true;
    }
    // Only the outermost pair is compared. For "(a[b])" searched from 0, the ] pops [ while (
    // remains, then the ) at 5 empties the stack and gives {true, 5}; "(]" gives {false, 1}.
    const QChar popped = stack.takeLast();
    if (!stack.isEmpty())
        return false;
    found = {TextEditSyntaxHighlighter::checkMatchingBraces(popped, c), position};
    return true;
}

} // namespace

QList<QRegularExpression> recompileAll(const QStringList& patterns)
{
    QList<QRegularExpression> expressions;
    expressions.reserve(patterns.size());
    for (const QString& pattern : patterns)
        expressions.append(QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")));
    return expressions;
}

bool lineIsEmpty(const QString& text, const QList<QRegularExpression>& patterns)
{
    if (text.isEmpty())
        return true;
    // Text of nothing but spaces counts as empty only if one of the patterns matches it.
    for (const QRegularExpression& expression : patterns) {
        if (expression.match(text).hasMatch())
            return true;
    }
    return false;
}

TextEditSyntaxHighlighter::TextEditSyntaxHighlighter(QTextDocument* document)
    : SyntaxHighlighting::SyntaxHighlighter(document)
{
}

void TextEditSyntaxHighlighter::settabWidth(int width)
{
    // The minimum of 1 keeps the modulo in leadingIndentation from dividing by zero.
    _tabWidth = qMax(1, width);
}

void TextEditSyntaxHighlighter::highlightBlock(const QString& text)
{
    SyntaxHighlighting::SyntaxHighlighter::highlightBlock(text);
    // Leaves the whitespace uncoloured too when the base class reports that the block waits.
    if (lastBlockWaits())
        return;
    QTextCharFormat format;
    format.setForeground(QColor::fromRgba(theme().editorColor(SyntaxHighlighting::Theme::TabMarker)));
    for (auto it = REGEX_WHITESPACES.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
    }
}

int TextEditSyntaxHighlighter::leadingIndentation(const QString& text, int* count) const
{
    int width = 0;
    int characters = 0;
    for (const QChar c : text) {
        if (!c.isSpace())
            break;
        ++characters;
        // A tab fills up to the next stop rather than adding a fixed width: with a tab width of 4,
        // two spaces and a tab give 2 + (4 - 2) = 4 columns from 3 characters.
        if (c == QLatin1Char('\t'))
            width += _tabWidth - width % _tabWidth;
        else
            ++width;
    }
    if (count)
        *count = characters;
    return width;
}

const QList<QRegularExpression>& TextEditSyntaxHighlighter::_ignoreList() const
{
    // Compiled once per definition (the list is keyed by its own text).
    const QString key = definition().name() + QChar(0) + definition().foldingIgnoreList().join(QChar(0));
    // The null characters in the key keep lists such as "ab" and "a", "b" apart. The returned
    // reference is to the member, so a call after a change of definition replaces the contents
    // behind it.
    if (key != _ignoreListOf) {
        _ignoreListOf = key;
        _ignoreListCompiled = recompileAll(definition().foldingIgnoreList());
    }
    return _ignoreListCompiled;
}

bool TextEditSyntaxHighlighter::isFoldable(const QTextBlock& block) const
{
    if (!block.isValid())
        return false;
    // A region start wins over indentation, here and in findFoldEnd, so both judge a block by the
    // same rule.
    if (startsFoldingRegion(block))
        return true;
    if (!definition().indentationBasedFoldingEnabled())
        return false;
    const QList<QRegularExpression>& ignored = _ignoreList();
    if (lineIsEmpty(block.text(), ignored))
        return false;
    const int indentation = leadingIndentation(block.text());
    // Ignored lines between the start and its body don't count: a line at column 0, a blank line
    // and then a line at column 4 still make a fold.
    QTextBlock next = block.next();
    while (next.isValid() && lineIsEmpty(next.text(), ignored))
        next = next.next();
    return next.isValid() && indentation < leadingIndentation(next.text());
}

QTextBlock TextEditSyntaxHighlighter::findFoldEnd(const QTextBlock& start) const
{
    if (!start.isValid())
        return QTextBlock();
    if (startsFoldingRegion(start))
        return findFoldingRegionEnd(start);
    if (!definition().indentationBasedFoldingEnabled())
        return QTextBlock();
    const QList<QRegularExpression>& ignored = _ignoreList();
    const int indentation = leadingIndentation(start.text());
    QTextBlock result;
    for (QTextBlock block = start.next(); block.isValid(); block = block.next()) {
        if (lineIsEmpty(block.text(), ignored))
            continue;
        if (leadingIndentation(block.text()) <= indentation)
            break;
        // The end moves only onto lines that count, so blank lines trailing the body stay outside
        // the fold. The result stays invalid if no deeper line follows.
        result = block;
    }
    return result;
}

QTextBlock TextEditSyntaxHighlighter::findFirstFoldStart(const QTextBlock& block) const
{
    // The search begins with the block itself and knows region starts only; indentation folds are
    // not found here.
    for (QTextBlock candidate = block; candidate.isValid(); candidate = candidate.previous()) {
        if (startsFoldingRegion(candidate))
            return candidate;
    }
    return QTextBlock();
}

QTextBlock TextEditSyntaxHighlighter::findFoldableBlock(const QTextBlock& block) const
{
    const QTextBlock start = findFirstFoldStart(block);
    if (!start.isValid() || !isFoldable(start) || start.position() > block.position())
        return QTextBlock();
    const QTextBlock end = findFoldEnd(start);
    if (!end.isValid() || end.position() < block.position())
        return QTextBlock();
    return start;
}

bool TextEditSyntaxHighlighter::foldContains(const QTextBlock& start, const QTextBlock& block) const
{
    if (!isFoldable(start) || !block.isValid())
        return false;
    const QTextBlock end = findFoldEnd(start);
    return block.position() >= start.position() && end.isValid() && block.position() <= end.position();
}

bool TextEditSyntaxHighlighter::isFolded(const QTextBlock& block)
{
    return block.userState() > 0;
}

void TextEditSyntaxHighlighter::hideBlock(QTextBlock& block)
{
    // A hidden block must also give up its layout and count zero lines, or it would still take up
    // room in line-based positions.
    block.setVisible(false);
    block.clearLayout();
    block.setLineCount(0);
}

void TextEditSyntaxHighlighter::showBlock(QTextBlock& block)
{
    block.setVisible(true);
    block.clearLayout();
    block.setLineCount(1);
}

void TextEditSyntaxHighlighter::foldBlock(QTextBlock& block) const
{
    if (!isFoldable(block) || isFolded(block))
        return;
    block.setUserState(1);
    const QTextBlock end = findFoldEnd(block);
    block = block.next();
    while (block.isValid() && block != end) {
        hideBlock(block);
        block = block.next();
    }
    if (!block.isValid())
        return;
    // An end that starts a fold of its own, such as "} else {", stays visible so that it can still
    // be folded and unfolded.
    if (!isFoldable(block))
        hideBlock(block);
}

void TextEditSyntaxHighlighter::unfoldBlock(QTextBlock& block) const
{
    if (!isFolded(block))
        return;
    // -1 is also the state Qt gives a block that was never marked.
    block.setUserState(-1);
    const QTextBlock end = findFoldEnd(block);
    block = block.next();
    while (block.isValid() && block != end) {
        showBlock(block);
        if (!isFolded(block)) {
            block = block.next();
            continue;
        }
        // A nested fold that is still folded shows its start line only; its hidden blocks are
        // jumped over and keep their state.
        QTextBlock innerEnd = findFoldEnd(block);
        // The inner fold reaches the outer end or beyond, so no blocks are left between them and
        // only the end remains to be handled.
        if (innerEnd == end || (end.isValid() && innerEnd.isValid() && innerEnd.position() >= end.position())) {
            block = end;
            break;
        }
        // An inner end that starts another fold is visited by the loop, as it may be folded
        // itself. Any other inner end belongs to the hidden part and is passed over.
        if (!innerEnd.isValid() || isFoldable(innerEnd)) {
            block = innerEnd;
            continue;
        }
        block = innerEnd.next();
    }
    if (block.isValid() && block == end && !isFoldable(block))
        showBlock(block);
}

bool TextEditSyntaxHighlighter::isQuote(const QChar& c)
{
    return QUOTES.contains(c);
}

bool TextEditSyntaxHighlighter::isOpenBrace(const QChar& c)
{
    return OPEN_BRACES.contains(c);
}

bool TextEditSyntaxHighlighter::isCloseBrace(const QChar& c)
{
    return CLOSE_BRACES.contains(c);
}

QChar TextEditSyntaxHighlighter::matchingBraces(const QChar& c)
{
    return MATCHING_BRACES.value(c, QChar());
}

bool TextEditSyntaxHighlighter::checkMatchingBraces(const QChar& a, const QChar& b)
{
    // Looking the key up, instead of comparing with a default value, makes a character that is no
    // brace return false even when b is a null character.
    auto it = MATCHING_BRACES.constFind(a);
    return it != MATCHING_BRACES.constEnd() && it.value() == b;
}

QPair<bool, int> TextEditSyntaxHighlighter::findNextBrace(const QTextBlock& start, int column)
{
    // The stack outlives the line loop, so pairs and quotes may span blocks. The brace at column
    // is the first one pushed.
    QList<QChar> stack;
    QPair<bool, int> found{false, -1};
    int from = qMax(0, column);
    for (QTextBlock block = start; block.isValid(); block = block.next(), from = 0) {
        const QString text = block.text();
        for (int i = from; i < text.size(); ++i) {
            if (braceStep(stack, text.at(i), true, block.position() + i, found))
                return found;
        }
    }
    return {false, -1};
}

QPair<bool, int> TextEditSyntaxHighlighter::findPreviousBrace(const QTextBlock& start, int column)
{
    QList<QChar> stack;
    QPair<bool, int> found{false, -1};
    bool first = true;
    for (QTextBlock block = start; block.isValid(); block = block.previous()) {
        const QString text = block.text();
        // Column is a position between characters, so the first one read is at column - 1; in
        // later blocks reading starts at the last character. An empty block gives -1 and is
        // skipped.
        int from = first ? qMin(column, int(text.size())) - 1 : int(text.size()) - 1;
        first = false;
        for (int i = from; i >= 0; --i) {
            if (braceStep(stack, text.at(i), false, block.position() + i, found))
                return found;
        }
    }
    return {false, -1};
}
