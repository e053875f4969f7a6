/*
 * Reads and changes the formatting of the text in a QQuickTextEdit, and puts lists, images and
 * pasted rich text into it. A QTextCursor of the handler's own follows the edit's selection, and
 * the getters and setters work through that cursor. A character format chosen where there is no
 * text to carry it waits as a pending format until the next typed character, and is dropped if the
 * caret moves first. Key presses reach the code through an event filter, which takes over paste,
 * indentation and Enter on an empty list item. Image resizing is a sequence: start, any number of
 * resizes, then finish.
 */
#include "ui/quickitems/richtextdocumenthandler.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QQmlInfo>
#include <QQuickTextDocument>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <QtQuick/private/qquicktextedit_p.h>

#include <algorithm>
#include <cmath>

#include "global/arbelosettings.h"
#include "utils/ZkUtils.h"

namespace {

// Sorts a style name into slanted (2), plain (1) or neither (0). The whole name has to match,
// whatever its case: "Oblique" gives 2, but "Bold Italic" gives 0.
int RichTextDocumentHandler_getSimpleStyle(const QString& style)
{
    const QString lower = style.toLower();
    if (lower == QLatin1String("italic") || lower == QLatin1String("oblique"))
        return 2;
    if (lower == QLatin1String("normal") || lower == QLatin1String("regular"))
        return 1;
    return 0;
}

// An exact name wins; otherwise a style of the same simple class stands in for it, so "Italic"
// finds "Oblique" in a family that has no "Italic". A name such as "Bold" has no class and yields
// an empty string when it is not in the list.
QString RichTextDocumentHandler_findStyleInList(const QString& style, const QList<QString>& styles)
{
    if (styles.isEmpty())
        return QString();
    if (styles.contains(style))
        return style;
    const int simple = RichTextDocumentHandler_getSimpleStyle(style);
    if (simple != 0) {
        for (const QString& entry : styles) {
            if (RichTextDocumentHandler_getSimpleStyle(entry) == simple)
                return entry;
        }
    }
    return QString();
}

// Whether the family's style is slanted: italic or oblique (QFontDatabase::italic() knows italic only).
bool RichTextDocumentHandler_isSlanted(const QString& family, const QString& style)
{
    return QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
}

// The first of the family's styles with that weight and slant (or, with anyWeightFallback, the first
// with that weight); empty when none has them.
QString RichTextDocumentHandler_styleWithWeight(const QString& family, const QStringList& styles, int weight, bool italic,
                                                bool anyWeightFallback)
{
    for (const QString& entry : styles)
        if (QFontDatabase::weight(family, entry) == weight && RichTextDocumentHandler_isSlanted(family, entry) == italic)
            return entry;
    if (anyWeightFallback)
        for (const QString& entry : styles)
            if (QFontDatabase::weight(family, entry) == weight)
                return entry;
    return QString();
}

// For measured sizes, where a result that should be zero may come out as a tiny fraction.
bool isNull(double value)
{
    return std::abs(value) <= 1e-12;
}

// The image formats the platform's image reader supports, read once.
const QList<QByteArray>& supportedImageFormats()
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats;
}

// The width left for text and images between the edit's side paddings.
double innerWidth(QQuickTextEdit* edit)
{
    return edit->width() - edit->leftPadding() - edit->rightPadding();
}

// Replaces the content of the document passed in, as well as returning its HTML: the callers below
// go on working with the filled document. WhiteSpacePre keeps runs of spaces and line breaks as
// typed.
QString plainTextAsHtmlDocument(QTextDocument& document, const QString& text)
{
    document.setHtml(Qt::convertFromPlainText(text, Qt::WhiteSpacePre));
    return document.toHtml();
}

// Merges the change into the cursor's selection, in one edit step, once the `removed` properties
// are gone from every character of it and from the formats of the blocks that begin inside it.
void RichTextDocumentHandler_mergeWithout(const QTextCursor& cursor, const QTextCharFormat& change,
                                          const QList<int>& removed)
{
    // Works on a copy, so the caller's cursor keeps its own position and selection.
    QTextCursor edit = cursor;
    // Merging can add or overwrite properties but cannot take one away, hence the longer way below
    // when some have to go.
    if (removed.isEmpty()) {
        edit.mergeCharFormat(change);
        return;
    }
    // Returns the format stripped of the removed properties and tells through `had` whether it
    // held any, so that text without them is left untouched.
    const auto without = [&removed](QTextCharFormat format, bool* had) {
        *had = false;
        for (int property : removed) {
            if (format.hasProperty(property)) {
                format.clearProperty(property);
                *had = true;
            }
        }
        return format;
    };
    const int start = edit.selectionStart();
    const int end = edit.selectionEnd();
    QTextDocument* document = edit.document();
    // A stretch of text, from `from` up to but not including `to`, with the format it is to get.
    struct Part
    {
        int from, to;
        QTextCharFormat format;
    };
    // All changes are gathered first and applied afterwards: setting a format can split or join
    // the fragments that the loop is walking through.
    QList<Part> parts;
    QList<QPair<int, QTextCharFormat>> blockFormats;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        bool had = false;
        // The block holding the start of the selection is passed over unless it begins after that
        // start. With a selection from 3 to 20 and blocks at 0, 10 and 20, the formats of the
        // blocks at 10 and 20 are looked at.
        if (block.position() > start) {
            const QTextCharFormat format = without(block.charFormat(), &had);
            if (had)
                blockFormats.append({block.position(), format});
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment down to the selection: a fragment covering 10 to 16, with a
            // selection from 12 to 30, leaves 12 to 16. An empty remainder is skipped.
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from >= to)
                continue;
            const QTextCharFormat format = without(fragment.charFormat(), &had);
            if (had)
                parts.append({from, to, format});
        }
    }
    edit.beginEditBlock();
    for (const auto& [position, format] : blockFormats) {
        QTextCursor block(document);
        block.setPosition(position);
        block.setBlockCharFormat(format);
    }
    for (const Part& part : parts) {
        QTextCursor range(document);
        range.setPosition(part.from);
        range.setPosition(part.to, QTextCursor::KeepAnchor);
        // Sets the whole format instead of merging, since that is what drops the property. The
        // format is the fragment's own less the removed ones, so its other attributes stay.
        range.setCharFormat(part.format);
    }
    // Comes last, so that the values in the change win over what was just written.
    edit.mergeCharFormat(change);
    edit.endEditBlock();
}

} // namespace

RichTextDocumentHandler::RichTextDocumentHandler(QObject* parent)
    : QObject(parent)
{
}

// Goes through the setter to take the event filter off the edit and drop the connections.
RichTextDocumentHandler::~RichTextDocumentHandler()
{
    settextEdit(nullptr);
}

// Moves the handler from one edit to another. Everything tied to the old one (filter, connections,
// document, cursor, pending format) is let go before the new one is stored, so that no state of
// the old text is applied to the new.
void RichTextDocumentHandler::settextEdit(QQuickTextEdit* edit)
{
    // A null edit is still processed while connections remain: _textEdit may already read null at
    // that point, and the connections have yet to be cleared.
    if (edit == _textEdit.data() && (edit != nullptr || _connections.isEmpty()))
        return;
    if (_textEdit)
        _textEdit->removeEventFilter(this);
    for (const QMetaObject::Connection& connection : std::as_const(_connections))
        disconnect(connection);
    _connections.clear();
    _forgetDocument();
    _cursor = QTextCursor();
    _pendingCharFormat.reset();
    _textEdit = edit;
    if (edit != nullptr) {
        // The cursor begins at position 0 and catches up with the edit's caret on the next call of
        // _updatePosition().
        _cursor = QTextCursor(edit->textDocument()->textDocument());
        // The connections are kept in a list so that they can be cut one by one later. Width,
        // height and text changes refresh the image rectangle because each can move or reflow the
        // image.
        _connections = {
            connect(edit, &QObject::destroyed, this, &RichTextDocumentHandler::_onTextEditDestroyed),
            connect(edit, &QQuickTextEdit::selectedTextChanged, this, &RichTextDocumentHandler::_onSelectedTextChanged),
            connect(edit, &QQuickTextEdit::cursorRectangleChanged, this, &RichTextDocumentHandler::_updatePosition),
            connect(edit, &QQuickItem::widthChanged, this, &RichTextDocumentHandler::_updateImageSelectionRectangle),
            connect(edit, &QQuickItem::heightChanged, this, &RichTextDocumentHandler::_updateImageSelectionRectangle),
            connect(edit, &QQuickTextEdit::textChanged, this, &RichTextDocumentHandler::_updateImageSelectionRectangle),
            connect(edit, &QQuickItem::activeFocusChanged, this, &RichTextDocumentHandler::_updatePositionIfNeeded),
        };
        _setDocument(edit->textDocument()->textDocument());
        // The filter sees the edit's key presses before the edit does, which is what lets
        // eventFilter() take some of them over.
        edit->installEventFilter(this);
    }
    emit textEditChanged();
}

// Swaps the watched document. The old one is disconnected first, so its later changes cannot be
// taken for changes of the new one.
void RichTextDocumentHandler::_setDocument(QTextDocument* document)
{
    if (document == _document.data())
        return;
    _forgetDocument();
    _document = document;
    if (document != nullptr) {
        connect(document, &QObject::destroyed, this, &RichTextDocumentHandler::_onTextDocumentDestroyed);
        connect(document, &QTextDocument::contentsChange, this, &RichTextDocumentHandler::_onTextDocumentContentChanged);
    }
    emit isEmptyChanged();
}

// Announces isEmptyChanged because isEmpty() is true while there is no document.
void RichTextDocumentHandler::_forgetDocument()
{
    if (!_document)
        return;
    disconnect(_document, &QObject::destroyed, this, &RichTextDocumentHandler::_onTextDocumentDestroyed);
    disconnect(_document, &QTextDocument::contentsChange, this, &RichTextDocumentHandler::_onTextDocumentContentChanged);
    _document = nullptr;
    emit isEmptyChanged();
}

// Clears the same state as a switch to a null edit, but without touching the edit itself, which is
// already being destroyed.
void RichTextDocumentHandler::_onTextEditDestroyed()
{
    for (const QMetaObject::Connection& connection : std::as_const(_connections))
        disconnect(connection);
    _connections.clear();
    _forgetDocument();
    _cursor = QTextCursor();
    _resizeCursor = QTextCursor();
    _pendingCharFormat.reset();
    _textEdit = nullptr;
    emit textEditChanged();
}

// The cursors belong to the document that is going away, so they are made null; the methods that
// use _cursor check for that first.
void RichTextDocumentHandler::_onTextDocumentDestroyed()
{
    _document = nullptr;
    _cursor = QTextCursor();
    _resizeCursor = QTextCursor();
}

bool RichTextDocumentHandler::isEmpty() const
{
    return !_document || _document->isEmpty();
}

// Selection mirroring

void RichTextDocumentHandler::_updatePosition()
{
    // Brings _cursor in line with the edit's selection and caret, then announces the properties
    // that depend on them.
    if (!_textEdit || _cursor.isNull())
        return;
    const int a = _textEdit->selectionStart();
    const int b = _textEdit->selectionEnd();
    const int position = _textEdit->cursorPosition();
    // Has to be worked out before the cursor is changed below, as it compares the old state with
    // the edit's.
    const bool moved = a != _cursor.selectionStart() || b != _cursor.selectionEnd() || position != _cursor.position();
    if (a == b) {
        _cursor.setPosition(position);
    } else if (a != _cursor.selectionStart() && b != _cursor.selectionEnd()) {
        _cursor.setPosition(a);
        _cursor.setPosition(b, QTextCursor::KeepAnchor);
    } else if (a != _cursor.selectionStart()) {
        _cursor.setPosition(a, QTextCursor::KeepAnchor);
    } else if (b != _cursor.selectionEnd()) {
        _cursor.setPosition(b, QTextCursor::KeepAnchor);
    }
    // The text edit's caret may be at either end of its selection.
    if (a != b && position == a && _cursor.position() != a) {
        _cursor.setPosition(b);
        _cursor.setPosition(a, QTextCursor::KeepAnchor);
    } else if (a != b && position == b && _cursor.position() != b) {
        _cursor.setPosition(a);
        _cursor.setPosition(b, QTextCursor::KeepAnchor);
    }
    // A pending format belongs to the place where it was chosen. This method also runs when the
    // caret has not moved, for example on a focus change, and then the format has to survive.
    if (moved)
        _pendingCharFormat.reset();
    _checkImageSelection();
    // Sent without comparing old and new values; whoever listens reads the properties again.
    emit fontFamilyChanged();
    emit isFontSizeInPixelsChanged();
    emit fontSizeChanged();
    emit fontStyleChanged();
    emit boldChanged();
    emit italicChanged();
    emit underlineChanged();
    emit strikeOutChanged();
    emit fontChanged();
    emit foregroundColorChanged();
    emit backgroundColorChanged();
    emit horizontalAlignmentChanged();
    emit isInListChanged();
}

// Acts when the edit gains the focus and does nothing when it loses it.
void RichTextDocumentHandler::_updatePositionIfNeeded()
{
    if (_textEdit && _textEdit->hasActiveFocus())
        _updatePosition();
}

void RichTextDocumentHandler::_onSelectedTextChanged()
{
    if (!_textEdit || _cursor.isNull())
        return;
    // Once the selection is gone the cursor must drop its own too, or the next format change would
    // still go to the text selected before.
    if (_textEdit->selectedText().isEmpty())
        _cursor.setPosition(_textEdit->cursorPosition());
    _checkImageSelection();
}

void RichTextDocumentHandler::_onTextDocumentContentChanged(int, int charsRemoved, int charsAdded)
{
    // (A change of format, such as the alignment an empty note takes when it gets the focus, is
    // told as as many characters removed as added: nothing was typed.)
    if (charsAdded > charsRemoved && _pendingCharFormat && !_cursor.isNull()) {
        QTextCursor typed = _cursor;
        if (_textEdit)
            typed.setPosition(_textEdit->cursorPosition());
        // Selects backwards from the caret over one character, the range the format is merged
        // into.
        typed.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        RichTextDocumentHandler_mergeWithout(typed, *_pendingCharFormat, _pendingRemovedProperties);
        _pendingCharFormat.reset();
        _pendingRemovedProperties.clear();
    }
    emit isEmptyChanged();
}

// Formats

std::optional<QTextCharFormat> RichTextDocumentHandler::_currentCharFormat() const
{
    // The format the getters report: that of the selected character next to the caret, else the
    // pending format, else that of the text at the caret. Empty only when there is no cursor.
    if (_cursor.isNull())
        return std::nullopt;
    if (_cursor.hasSelection()) {
        // QTextCursor::charFormat() tells the format of the character before the position. With 4
        // to 9 selected and the position at 4, that would be character 3, outside the selection;
        // one step on, at 5, it is character 4, the first selected one. With the position at 9 it
        // is character 8, already inside.
        if (_cursor.position() == _cursor.selectionStart()) {
            QTextCursor next = _cursor;
            next.clearSelection();
            next.movePosition(QTextCursor::NextCharacter);
            return next.charFormat();
        }
        return _cursor.charFormat();
    }
    // Comes before the text's own format, so that a button pressed with a bare caret shows its new
    // state before anything is typed.
    if (_pendingCharFormat)
        return _pendingCharFormat;
    return _cursor.charFormat();
}

QFont RichTextDocumentHandler::font() const
{
    // What the format leaves unset (an empty line's format, or one given only a size) is the text
    // edit's font, as the text is drawn: not the application's default font.
    const QFont base = _textEdit ? _textEdit->font() : QFont();
    if (const auto format = _currentCharFormat())
        return format->font().resolve(base);
    return base;
}

// The common way for character formats to be set. A selection takes the change directly; a caret
// strictly inside a word changes that whole word; anywhere else the change is kept for the next
// typed character.
void RichTextDocumentHandler::_mergeCharFormat(const QTextCharFormat& change, const QList<int>& removed)
{
    if (_cursor.isNull())
        return;
    QTextCursor cursor = _cursor;
    if (cursor.hasSelection()) {
        RichTextDocumentHandler_mergeWithout(cursor, change, removed);
        return;
    }
    const int position = cursor.position();
    cursor.select(QTextCursor::WordUnderCursor);
    // select() takes the word even when the caret only touches its edge, so the position is
    // compared. For a word from 0 to 5, a caret at 2 formats the word, while one at 0 or 5 leads
    // to the pending format.
    if (cursor.hasSelection() && position > cursor.selectionStart() && position < cursor.selectionEnd()) {
        RichTextDocumentHandler_mergeWithout(cursor, change, removed);
        return;
    }
    // The first change starts from the format at the caret and later ones add to it, so bold
    // followed by italic gives both.
    if (!_pendingCharFormat) {
        _pendingCharFormat = _cursor.charFormat();
        _pendingRemovedProperties.clear();
    }
    for (int property : removed) {
        _pendingCharFormat->clearProperty(property);
        if (!_pendingRemovedProperties.contains(property))
            _pendingRemovedProperties.append(property);
    }
    // A property that is set again must not stay listed as removed. After a pixel size and then a
    // font with a point size, the point size leaves the list and the pixel size is on it.
    for (int property : change.properties().keys())
        _pendingRemovedProperties.removeAll(property);
    _pendingCharFormat->merge(change);
}

// Calls the given signals in the order listed. They are member function pointers, so each setter
// can name just those its change may affect.
void RichTextDocumentHandler::_emitFontSignals(std::initializer_list<void (RichTextDocumentHandler::*)()> notifications)
{
    for (auto notification : notifications)
        (this->*notification)();
}

// Takes over only the attributes explicitly set on the given font; the others stay as they are in
// the text.
void RichTextDocumentHandler::setfont(const QFont& value)
{
    QTextCharFormat change;
    change.setFont(value, QTextCharFormat::FontPropertiesSpecifiedOnly);
    // A size given replaces the text's size of the other kind (and a relative size).
    QList<int> removed;
    if (change.hasProperty(QTextFormat::FontPointSize))
        removed = {QTextFormat::FontPixelSize, QTextFormat::FontSizeAdjustment};
    else if (change.hasProperty(QTextFormat::FontPixelSize))
        removed = {QTextFormat::FontPointSize, QTextFormat::FontSizeAdjustment};
    _mergeCharFormat(change, removed);
    _emitFontSignals({&RichTextDocumentHandler::fontFamilyChanged, &RichTextDocumentHandler::isFontSizeInPixelsChanged,
                      &RichTextDocumentHandler::fontSizeChanged, &RichTextDocumentHandler::fontStyleChanged,
                      &RichTextDocumentHandler::boldChanged, &RichTextDocumentHandler::italicChanged,
                      &RichTextDocumentHandler::underlineChanged, &RichTextDocumentHandler::strikeOutChanged,
                      &RichTextDocumentHandler::fontChanged});
}

QString RichTextDocumentHandler::fontFamily() const
{
    return font().family();
}

// Changes the family and looks for a style of it that comes closest to the current one, from the
// same name down to whatever the family lists first. An empty name is ignored.
void RichTextDocumentHandler::setfontFamily(const QString& family)
{
    if (family.isEmpty())
        return;
    const QStringList styles = QFontDatabase::styles(family);
    // fontStyle() and font() are read before the merge below, while they still describe the old
    // family.
    QString style = RichTextDocumentHandler_findStyleInList(fontStyle(), styles);
    // A style of another name (a "Regular" text given a family whose plain style is "Book"): the one
    // of the same weight and slant, else the plain one. (The family's first style may be any, such as
    // "Oblique".)
    const QFont current = font();
    if (style.isEmpty())
        style = RichTextDocumentHandler_styleWithWeight(family, styles, current.weight(), current.italic(), false);
    if (style.isEmpty())
        style = RichTextDocumentHandler_findStyleInList(QStringLiteral("normal"), styles);
    if (style.isEmpty())
        style = RichTextDocumentHandler_styleWithWeight(family, styles, QFont::Normal, false, true);
    if (style.isEmpty() && !styles.isEmpty())
        style = styles.first();
    QTextCharFormat change;
    change.setFontFamilies({family});
    // Weight and slant are written beside the style name because bold() and italic() read those,
    // not the name.
    change.setFontWeight(QFontDatabase::weight(family, style));
    change.setFontItalic(RichTextDocumentHandler_isSlanted(family, style));
    change.setFontStyleName(style);
    _mergeCharFormat(change);
    _emitFontSignals({&RichTextDocumentHandler::fontFamilyChanged, &RichTextDocumentHandler::fontStyleChanged,
                      &RichTextDocumentHandler::boldChanged, &RichTextDocumentHandler::italicChanged,
                      &RichTextDocumentHandler::underlineChanged, &RichTextDocumentHandler::strikeOutChanged,
                      &RichTextDocumentHandler::fontChanged, &RichTextDocumentHandler::workaroundRefreshCursor});
}

// An explicit style name is returned as it stands. Without one, a name is looked up among the
// family's styles: first the database's own name for the font, then one of the same weight and
// slant, then a simple equivalent, and at last the plain style. The result is empty when none of
// these is found.
QString RichTextDocumentHandler::fontStyle() const
{
    const QFont current = font();
    if (!current.styleName().isEmpty())
        return current.styleName();
    const QStringList styles = QFontDatabase::styles(current.family());
    QString result;
    if (!styles.isEmpty()) {
        const QString style = QFontDatabase::styleString(current);
        if (styles.contains(style)) {
            result = style;
        } else {
            result = RichTextDocumentHandler_styleWithWeight(current.family(), styles, current.weight(),
                                                             current.style() != QFont::StyleNormal, true);
            if (result.isEmpty())
                result = RichTextDocumentHandler_findStyleInList(style, styles);
        }
    }
    if (result.isEmpty())
        result = RichTextDocumentHandler_findStyleInList(QStringLiteral("normal"), styles);
    return result;
}

// Sets the name together with its weight and slant, so that the three agree and bold() and
// italic() follow the chosen style.
void RichTextDocumentHandler::setfontStyle(const QString& style)
{
    const QString family = fontFamily();
    QTextCharFormat change;
    change.setFontWeight(QFontDatabase::weight(family, style));
    change.setFontItalic(RichTextDocumentHandler_isSlanted(family, style));
    change.setFontStyleName(style);
    _mergeCharFormat(change);
    _emitFontSignals({&RichTextDocumentHandler::fontStyleChanged, &RichTextDocumentHandler::boldChanged,
                      &RichTextDocumentHandler::italicChanged, &RichTextDocumentHandler::underlineChanged,
                      &RichTextDocumentHandler::strikeOutChanged, &RichTextDocumentHandler::fontChanged,
                      &RichTextDocumentHandler::workaroundRefreshCursor});
}

// QFont gives -1 as the pixel size of a font whose size was set in points.
bool RichTextDocumentHandler::isFontSizeInPixels() const
{
    return font().pixelSize() != -1;
}

// The number is in pixels or points, as isFontSizeInPixels() tells; the two have to be read
// together.
int RichTextDocumentHandler::fontSize() const
{
    const QFont current = font();
    return current.pixelSize() != -1 ? current.pixelSize() : current.pointSize();
}

// Sizes are written in pixels, so text that had a point size reports isFontSizeInPixels() as true
// afterwards. Zero and negative sizes are ignored.
void RichTextDocumentHandler::setfontSize(int size)
{
    if (size <= 0)
        return;
    // The pixel size replaces any other size of the text: a point size (or a relative size, as a
    // heading's) kept beside it would still be the text's size when read back from its HTML.
    QTextCharFormat change;
    change.setProperty(QTextFormat::FontPixelSize, size);
    _mergeCharFormat(change, {QTextFormat::FontPointSize, QTextFormat::FontSizeAdjustment});
    _emitFontSignals({&RichTextDocumentHandler::isFontSizeInPixelsChanged, &RichTextDocumentHandler::fontSizeChanged,
                      &RichTextDocumentHandler::fontChanged, &RichTextDocumentHandler::workaroundRefreshCursor});
}

// With neither a cursor nor an edit the answer is false, rather than whatever the application's
// default font would say. Weights above Bold, such as Black, count as bold; DemiBold does not.
bool RichTextDocumentHandler::bold() const
{
    if (!_currentCharFormat() && !_textEdit)
        return false;
    return font().weight() >= QFont::Bold;
}

void RichTextDocumentHandler::setbold(bool value)
{
    QTextCharFormat change;
    // The style name is cleared because Qt lets it override weight and slant when matching a font:
    // text named "Regular" would otherwise go on being drawn as regular. fontStyle() then derives
    // the name from the new weight.
    change.setFontStyleName(QString());
    change.setFontWeight(value ? QFont::Bold : QFont::Normal);
    _mergeCharFormat(change);
    _emitFontSignals({&RichTextDocumentHandler::fontStyleChanged, &RichTextDocumentHandler::boldChanged,
                      &RichTextDocumentHandler::italicChanged, &RichTextDocumentHandler::underlineChanged,
                      &RichTextDocumentHandler::strikeOutChanged, &RichTextDocumentHandler::fontChanged,
                      &RichTextDocumentHandler::workaroundRefreshCursor});
}

bool RichTextDocumentHandler::italic() const
{
    if (!_currentCharFormat() && !_textEdit)
        return false;
    // Oblique counts as italic here, as it does when a style is chosen by its slant.
    return font().style() != QFont::StyleNormal;
}

void RichTextDocumentHandler::setitalic(bool value)
{
    QTextCharFormat change;
    // Cleared for the same reason as in setbold(): a style name left in place would take
    // precedence over the slant.
    change.setFontStyleName(QString());
    change.setFontItalic(value);
    _mergeCharFormat(change);
    _emitFontSignals({&RichTextDocumentHandler::fontStyleChanged, &RichTextDocumentHandler::boldChanged,
                      &RichTextDocumentHandler::italicChanged, &RichTextDocumentHandler::underlineChanged,
                      &RichTextDocumentHandler::strikeOutChanged, &RichTextDocumentHandler::fontChanged,
                      &RichTextDocumentHandler::workaroundRefreshCursor});
}

bool RichTextDocumentHandler::underline() const
{
    if (!_currentCharFormat() && !_textEdit)
        return false;
    return font().underline();
}

void RichTextDocumentHandler::setunderline(bool value)
{
    QTextCharFormat change;
    // Turning it off writes NoUnderline explicitly instead of removing the property, so it also
    // overrides an underline that the text already has.
    change.setUnderlineStyle(value ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    _mergeCharFormat(change);
    _emitFontSignals({&RichTextDocumentHandler::fontStyleChanged, &RichTextDocumentHandler::boldChanged,
                      &RichTextDocumentHandler::italicChanged, &RichTextDocumentHandler::underlineChanged,
                      &RichTextDocumentHandler::strikeOutChanged, &RichTextDocumentHandler::fontChanged});
}

bool RichTextDocumentHandler::strikeOut() const
{
    if (!_currentCharFormat() && !_textEdit)
        return false;
    return font().strikeOut();
}

void RichTextDocumentHandler::setstrikeOut(bool value)
{
    QTextCharFormat change;
    change.setFontStrikeOut(value);
    _mergeCharFormat(change);
    _emitFontSignals({&RichTextDocumentHandler::fontStyleChanged, &RichTextDocumentHandler::boldChanged,
                      &RichTextDocumentHandler::italicChanged, &RichTextDocumentHandler::underlineChanged,
                      &RichTextDocumentHandler::strikeOutChanged, &RichTextDocumentHandler::fontChanged});
}

// Text with no colour of its own is reported as black; the edit's colour is the answer when there
// is no cursor to read from.
QColor RichTextDocumentHandler::foregroundColor() const
{
    if (const auto format = _currentCharFormat())
        return format->hasProperty(QTextFormat::ForegroundBrush) ? format->foreground().color() : QColor(Qt::black);
    if (_textEdit)
        return _textEdit->color();
    return QColor(Qt::black);
}

void RichTextDocumentHandler::setforegroundColor(const QColor& color)
{
    QTextCharFormat change;
    change.setForeground(QBrush(color));
    _mergeCharFormat(change);
    emit foregroundColorChanged();
}

// An invalid colour stands for "no background", which keeps it apart from a background that is
// really black.
QColor RichTextDocumentHandler::backgroundColor() const
{
    const auto format = _currentCharFormat();
    if (format && format->background().style() != Qt::NoBrush)
        return format->background().color();
    return QColor();
}

void RichTextDocumentHandler::setbackgroundColor(const QColor& color)
{
    QTextCharFormat change;
    // An invalid or fully transparent colour takes the background away by setting an empty brush,
    // which backgroundColor() reads back as an invalid colour.
    change.setBackground(color.isValid() && color.alpha() > 0 ? QBrush(color) : QBrush(Qt::NoBrush));
    _mergeCharFormat(change);
    emit backgroundColorChanged();
}

// Reports the horizontal part alone, and left when the paragraph has no alignment set.
Qt::Alignment RichTextDocumentHandler::horizontalAlignment() const
{
    if (_cursor.isNull())
        return Qt::AlignLeft;
    const Qt::Alignment alignment = _cursor.blockFormat().alignment();
    return (alignment == Qt::Alignment() ? Qt::Alignment(Qt::AlignLeft) : alignment) & Qt::AlignHorizontal_Mask;
}

// Alignment belongs to paragraphs, so a bare caret is enough to change its line, and a selection
// changes every paragraph it touches. Merging leaves the other paragraph settings alone.
void RichTextDocumentHandler::sethorizontalAlignment(Qt::Alignment alignment)
{
    if (!_cursor.isNull()) {
        QTextBlockFormat change;
        change.setAlignment(alignment);
        QTextCursor cursor = _cursor;
        cursor.mergeBlockFormat(change);
    }
    emit horizontalAlignmentChanged();
    emit workaroundRefreshCursor();
}

// Lists and indentation

bool RichTextDocumentHandler::isInList() const
{
    return !_cursor.isNull() && _cursor.currentList() != nullptr;
}

namespace {
// Turns a list item into an ordinary paragraph at the left margin. Does no harm to a block outside
// a list beyond resetting its indent.
void removeFromList(QTextBlock block)
{
    if (QTextList* list = block.textList())
        list->remove(block);
    QTextCursor cursor(block);
    // Read after the removal on purpose: a format taken earlier would still name the list, and
    // setting it would put the block back in. The indent is zeroed because QTextList::remove()
    // hands the list's indent on to the block.
    QTextBlockFormat format = block.blockFormat();
    format.setIndent(0);
    cursor.setBlockFormat(format);
}
} // namespace

// Makes the selected paragraphs a bulleted list, or takes them out of theirs, in one undo step.
// The present state is judged by the paragraph at the cursor's position.
void RichTextDocumentHandler::setisInList(bool value)
{
    if (_cursor.isNull() || isInList() == value)
        return;
    QTextCursor cursor = _cursor;
    cursor.beginEditBlock();
    if (value) {
        cursor.createList(QTextListFormat::ListDisc);
    } else if (!cursor.hasSelection()) {
        removeFromList(cursor.block());
    } else {
        const QTextBlock last = _document->findBlock(cursor.selectionEnd());
        // Walks the blocks from the start of the selection to its end, both included. Those
        // outside a list are passed over, so their own indent is kept.
        for (QTextBlock block = _document->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            if (block.textList() != nullptr)
                removeFromList(block);
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
}

// Tells whether Tab and Backtab change the indent instead of going to the edit. The caret, or the
// start of the selection, has to be at the beginning of a line, and that line must be a list item
// or hold some text.
bool RichTextDocumentHandler::_indentationApplies() const
{
    if (_cursor.isNull())
        return false;
    QTextCursor cursor = _cursor;
    if (cursor.hasSelection())
        cursor.setPosition(cursor.selectionStart());
    return cursor.atBlockStart() && (cursor.currentList() != nullptr || !cursor.block().text().isEmpty());
}

// Shifts a list item or a paragraph by `delta` levels. A list's indent stays at 1 or more and a
// plain paragraph's at 0 or more; a step beyond that changes nothing.
void RichTextDocumentHandler::_changeIndent(int delta)
{
    if (delta == 0 || _cursor.isNull())
        return;
    QTextCursor cursor = _cursor;
    cursor.beginEditBlock();
    if (QTextList* list = cursor.currentList()) {
        QTextListFormat format = list->format();
        const int indent = format.indent() + delta;
        if (indent > 0) {
            format.setIndent(indent);
            // Moving out alters the list itself, so all its items move together. Moving in creates
            // a new list one level deeper for the cursor's paragraphs: from indent 1, they go into
            // a list of indent 2 and the other items stay.
            if (delta < 0)
                list->setFormat(format);
            else
                cursor.createList(format);
        }
    } else {
        const int indent = cursor.blockFormat().indent() + delta;
        if (indent >= 0) {
            QTextBlockFormat format;
            format.setIndent(indent);
            cursor.mergeBlockFormat(format);
        }
    }
    cursor.endEditBlock();
}

// Returning true uses the key press up; false lets the edit handle it in its usual way.
bool RichTextDocumentHandler::eventFilter(QObject* object, QEvent* event)
{
    if (object != _textEdit.data() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // An image on the clipboard has priority over rich text. When both calls return false, the
    // edit pastes by itself.
    if (key->matches(QKeySequence::Paste))
        return _pasteFilter() || _pasteRichTextKeepingAlignment();
    // Shift+Tab arrives as a key of its own, so unlike Tab it needs no look at the modifiers.
    if (key->key() == Qt::Key_Backtab) {
        if (!_indentationApplies())
            return false;
        _changeIndent(-1);
        return true;
    }
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
        if (!_indentationApplies())
            return false;
        _changeIndent(+1);
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !_cursor.isNull()) {
        QTextList* list = _cursor.currentList();
        // Enter on an empty list item steps out of the list instead of adding another item. From
        // indent 3, the first Enter goes to 2, the second to 1, and the third makes it a plain
        // paragraph. The key is used up, so no new line is added.
        if (list != nullptr && !_cursor.hasSelection() && _cursor.atBlockStart() && _cursor.block().text().trimmed().isEmpty()) {
            if (list->format().indent() == 1) {
                QTextCursor cursor = _cursor;
                cursor.beginEditBlock();
                removeFromList(cursor.block());
                cursor.endEditBlock();
            } else {
                _changeIndent(-1);
            }
            return true;
        }
    }
    return false;
}

// Paste, lines, HTML

bool RichTextDocumentHandler::_pasteFilter()
{
    // Embeds the clipboard's image at the caret. Also returns false when the image cannot be
    // added, so that the caller tries the clipboard's other formats.
    if (!_textEdit || _cursor.isNull())
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (mime == nullptr || !mime->hasImage())
        return false;
    QTextCursor cursor = _cursor;
    return _addImage(cursor, qvariant_cast<QImage>(mime->imageData()));
}

// Rich text pasted by the text edit loses the format of its first paragraph (the markers of a copied
// selection leave that paragraph's attributes out, and the paragraph joins the one at the caret):
// pasted centred text came out left-aligned. When the first pasted paragraph stands as a paragraph
// of its own (pasted on an empty line, or over the whole of one, or followed by more paragraphs
// from the start of a line), it keeps its alignment; pasted in the middle of a line, its text
// takes that line's. The paste and that alignment are one edit. False when the clipboard holds no
// rich text (or the text edit takes none): the text edit then pastes as usual.
bool RichTextDocumentHandler::_pasteRichTextKeepingAlignment()
{
    if (!_textEdit || _cursor.isNull() || !_document || _textEdit->isReadOnly()
        || _textEdit->textFormat() == QQuickTextEdit::PlainText)
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (mime == nullptr)
        return false;
    // (the formats in the text edit's own order of preference)
    QString html;
    // The meta element marks the text as HTML written by Qt itself, which Qt's importer reads by
    // its own rules.
    if (mime->hasFormat(QStringLiteral("application/x-qrichtext")))
        html = QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />")
               + QString::fromUtf8(mime->data(QStringLiteral("application/x-qrichtext")));
    else if (mime->hasHtml())
        html = mime->html();
    else
        return false;
    html.remove(QStringLiteral("<!--StartFragment-->"));
    html.remove(QStringLiteral("<!--EndFragment-->"));
    QTextDocument pasted;
    pasted.setHtml(html);
    // The alignment comes from a separate document filled with the same HTML. This and the
    // positions below are taken before the paste, which changes the text they refer to.
    const Qt::Alignment alignment = pasted.firstBlock().blockFormat().alignment();
    const int start = _textEdit->selectionStart();
    const int end = _textEdit->selectionEnd();
    const QTextBlock startBlock = _document->findBlock(start);
    const QTextBlock endBlock = _document->findBlock(end);
    const bool atLineStart = start == startBlock.position();
    // A block's length counts its closing separator, hence the -1. A line at 10 with five letters
    // has length 6 and ends at 15; an empty line begins and ends at the same position.
    const bool lineLeftEmpty = atLineStart && end == endBlock.position() + endBlock.length() - 1;
    QTextCursor edit(_document);
    // Encloses the edit's own paste, so that one undo takes back the text and its alignment
    // together.
    edit.beginEditBlock();
    _textEdit->paste();
    if (lineLeftEmpty || (atLineStart && pasted.blockCount() > 1)) {
        QTextBlockFormat change;
        change.setAlignment(alignment);
        // `start` still points at the first pasted paragraph, since nothing before it has changed.
        QTextCursor(_document->findBlock(start)).mergeBlockFormat(change);
    }
    edit.endEditBlock();
    emit horizontalAlignmentChanged();
    return true;
}

// Takes the same route as the paste key in eventFilter(), for callers that paste without a key
// press.
void RichTextDocumentHandler::paste()
{
    if (!_textEdit) {
        qmlWarning(this) << "Can not call paste when 'textEdit is null";
        return;
    }
    if (!_pasteFilter() && !_pasteRichTextKeepingAlignment())
        _textEdit->paste();
}

// Gives the position at the start of the line that lies `deltaLines` below (positive) or above
// (negative) the caret, without moving the caret. Zero gives the caret's own position, not its
// line's start. Past the first or last line the moves have no effect, so the result stays on that
// line.
int RichTextDocumentHandler::positionForDeltaLines(int deltaLines)
{
    if (!_textEdit || _cursor.isNull())
        return 0;
    if (deltaLines == 0)
        return _cursor.position();
    QTextCursor cursor = _cursor;
    cursor.clearSelection();
    for (int i = 0; i < std::abs(deltaLines); ++i) {
        if (deltaLines > 0) {
            // The end of a line plus one character leads into the next line; upwards, the start
            // less one character leads to the end of the previous one. The final StartOfLine
            // brings both to the same column.
            cursor.movePosition(QTextCursor::EndOfLine);
            cursor.movePosition(QTextCursor::NextCharacter);
        } else {
            cursor.movePosition(QTextCursor::StartOfLine);
            cursor.movePosition(QTextCursor::PreviousCharacter);
        }
    }
    cursor.movePosition(QTextCursor::StartOfLine);
    return cursor.position();
}

// Gives plain text the look of earlier HTML: the paragraph format and the character format found
// at its beginning are spread over the whole new text. Text that is already rich, or a missing
// earlier HTML, leaves the text as it is.
QString RichTextDocumentHandler::getHtmlStringWithPreviousStyle(const QString& previousHtml, const QString& text)
{
    if (previousHtml.isEmpty() || Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(previousHtml);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // Ends at position 0, so the block format read next is that of the first paragraph.
    cursor.setPosition(0, QTextCursor::KeepAnchor);
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    QTextCursor first(&document);
    // The cursor has to stand after the first character, as charFormat() looks at the one before
    // it.
    first.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat charFormat = first.charFormat();
    // Overwrites the document, so both formats had to be copied out of it before this call.
    plainTextAsHtmlDocument(document, text);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(blockFormat);
    all.mergeCharFormat(charFormat);
    return document.toHtml();
}

// Wraps plain text in HTML with the given alignment on all its paragraphs. Empty text stays empty,
// and rich text is returned unchanged with the alignment it already has.
QString RichTextDocumentHandler::getHtmlStringWithHorizontalAlignment(const QString& text, Qt::Alignment alignment)
{
    if (text.isEmpty() || Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    plainTextAsHtmlDocument(document, text);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    all.mergeBlockFormat(format);
    return document.toHtml();
}

// Images

void RichTextDocumentHandler::_setDialogOpened(bool opened)
{
    if (opened == _dialogOpened)
        return;
    _dialogOpened = opened;
    emit dialogOpenedChanged();
}

void RichTextDocumentHandler::addImage()
{
    if (!_textEdit) {
        qmlWarning(this) << "Can not call addImage when 'textEdit is null";
        return;
    }
    if (_cursor.isNull())
        return;
    // The dialog is a Qt Widgets dialog: without a widgets application there is none to show.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        qmlWarning(this) << "Can not call addImage without a QApplication";
        return;
    }
    // The position is kept in a cursor rather than a number, because a cursor is adjusted by Qt
    // when the text changes while the dialog is open.
    QTextCursor cursor = _cursor;
    cursor.setPosition(_textEdit->cursorPosition());
    _setDialogOpened(true);
    QString folder = ArbeloSettings::instance()->lastImagesDirPathUsed();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The nested event loop may delete the handler or its text edit.
    const QPointer<RichTextDocumentHandler> self(this);
    const QString path = QFileDialog::getOpenFileName(
        nullptr, tr("Select image"), folder,
        tr("Images (*.png *.jpg *.jpeg *.bmp *.svg *.svgz *.pbm *.xbm *.xpm *.gif *.icns *.ico *.tga *.tiff *.wbmp *.webp)"));
    // Has to come before any member is used again: if the handler is gone, even resetting the
    // dialog flag would touch freed memory.
    if (self.isNull())
        return;
    _setDialogOpened(false);
    if (!_textEdit)
        return;
    // Focus and caret are restored before the path is looked at, so a cancelled dialog also
    // returns the user to the same place in the text.
    _textEdit->forceActiveFocus();
    const int position = std::min(cursor.position(), _textEdit->length());
    _textEdit->setCursorPosition(position);
    if (path.isEmpty())
        return;
    // Stored before the image is added, so the folder is remembered even when that file fails.
    ArbeloSettings::instance()->setlastImagesDirPathUsed(QFileInfo(path).absolutePath());
    if (!_addImageFromLocalFile(cursor, path))
        qmlWarning(this) << "Failed to add image from path '" << path << "'";
}


// Embeds an image that exists only in memory, encoding it as PNG to get bytes for the HTML. A null
// image gives false without a warning.
bool RichTextDocumentHandler::_addImage(QTextCursor& cursor, const QImage& image)
{
    if (image.isNull())
        return false;
    // Multiplied as 64-bit: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
    if (qint64(image.width()) * image.height() > MAXIMUM_IMAGE_PIXELS) {
        qmlWarning(this) << "Image of " << image.width() << " x " << image.height() << " pixels is too large to embed";
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    return _addImageData(cursor, png, image.width(), image.height(), QStringLiteral("png"));
}

// Embeds the file's own bytes, not a new encoding of them; the image is decoded just to check it
// and to learn its size.
bool RichTextDocumentHandler::_addImageFromLocalFile(QTextCursor& cursor, const QString& filePath)
{
    if (filePath.isEmpty() || !_textEdit)
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > MAXIMUM_IMAGE_FILE_SIZE) {
        qmlWarning(this) << "Image file '" << filePath << "' is larger than " << MAXIMUM_IMAGE_FILE_SIZE << " bytes";
        return false;
    }
    // The format is told from the content, not from the file name. The seek brings the file back
    // to its beginning for the read that follows.
    const QByteArray format = QImageReader::imageFormat(&file);
    file.seek(0);
    bool tooLarge = false;
    // The limit applies to the reading as well, since the size asked above may no longer hold by
    // the time the bytes are read.
    const QByteArray bytes = ZkUtils::readBounded(file, MAXIMUM_IMAGE_FILE_SIZE, &tooLarge);
    file.close();
    if (bytes.isEmpty() || tooLarge)
        return false;
    // The size is read from the header first: an image too large once decoded is not decoded.
    QBuffer buffer;
    buffer.setData(bytes);
    // QImageReader opens the buffer itself when it is not open yet.
    QImageReader reader(&buffer, format);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > MAXIMUM_IMAGE_PIXELS) {
        qmlWarning(this) << "Image '" << filePath << "' of " << declared.width() << " x " << declared.height()
                         << " pixels is too large to embed";
        return false;
    }
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    // Checked again on the decoded image because some formats do not tell their size in advance,
    // and the earlier check lets those through.
    if (qint64(image.width()) * image.height() > MAXIMUM_IMAGE_PIXELS) {
        qmlWarning(this) << "Image '" << filePath << "' is too large to embed";
        return false;
    }
    return _addImageData(cursor, bytes, image.width(), image.height(), QString::fromLatin1(format));
}

// Writes the image into the text as a data URL, so the HTML holds the picture itself and needs no
// file. The cursor is moved past the inserted content, which lets a caller add several in a row.
bool RichTextDocumentHandler::_addImageData(QTextCursor& cursor, const QByteArray& data, double width, double height,
                                            const QString& format)
{
    if (data.isEmpty() || !_textEdit)
        return false;
    // Wide images are shown at 90% of the text width with their proportions kept; smaller ones are
    // not enlarged. With 500 of inner width the limit is 450, so a 900 x 600 image is shown as 450
    // x 300. The embedded bytes stay at full size.
    const double limit = 0.9 * innerWidth(_textEdit);
    double displayWidth = width;
    double displayHeight = height;
    if (limit < width && width > 0) {
        displayWidth = limit;
        displayHeight = height / width * limit;
    }
    const QString mime = format.isEmpty() ? QStringLiteral("image") : QStringLiteral("image/") + format;
    cursor.insertHtml(QStringLiteral("<p>&nbsp;<img src=\"data:%1;base64,%2\" width=\"%3\" height=\"%4\" />&nbsp;</p>")
                          .arg(mime, QString::fromLatin1(data.toBase64()), QString::number(displayWidth, 'g', 6),
                               QString::number(displayHeight, 'g', 6)));
    return true;
}

// Adds dropped image files at the given point of the edit, as one undo step. URLs that are not
// local files are passed over silently, while unsupported or unreadable files give a warning and
// the rest go on.
void RichTextDocumentHandler::addUrlsAt(const QList<QUrl>& urls, double x, double y)
{
    if (!_textEdit) {
        qmlWarning(this) << "Can not call addUrlsAt when 'textEdit is null";
        return;
    }
    if (urls.isEmpty() || _cursor.isNull())
        return;
    QTextCursor cursor = _cursor;
    cursor.setPosition(_textEdit->positionAt(x, y));
    cursor.beginEditBlock();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (supportedImageFormats().contains(suffix.toLatin1())) {
            // The cursor is passed by reference and moves on with each insertion, so the images
            // stand in the order of the list.
            if (!_addImageFromLocalFile(cursor, path))
                qmlWarning(this) << "Failed to add image from path '" << path << "'";
        } else {
            qmlWarning(this) << "Can not add image '" << path << "', type '" << suffix << "' is not supported";
        }
    }
    cursor.endEditBlock();
    // Leaves the caret after the last image added.
    _textEdit->setCursorPosition(cursor.position());
}

// The size at which the image is shown: the one in its format when both sides are given, else the
// natural size of the loaded picture. If no picture is found, a side that is not given counts as
// 0.
QSizeF RichTextDocumentHandler::_imageSize(const QTextImageFormat& format) const
{
    const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight);
    if (hasWidth && hasHeight)
        return QSizeF(format.width(), format.height());
    if (_document) {
        QString name = format.name();
        // Resource paths are looked up as URLs: ":/a.png" becomes "qrc:/a.png".
        if (name.startsWith(QLatin1String(":/")))
            name = QStringLiteral("qrc") + name;
        const QVariant resource = _document->resource(QTextDocument::ImageResource, QUrl(name));
        if (resource.typeId() == QMetaType::QImage)
            return resource.value<QImage>().size();
        if (resource.typeId() == QMetaType::QPixmap)
            return resource.value<QPixmap>().size();
        if (resource.isValid())
            qmlWarning(this) << "Unsupported image type " << resource.typeId() << "-" << resource.typeName();
    }
    return QSizeF(hasWidth ? format.width() : 0, hasHeight ? format.height() : 0);
}

// The format of the one selected character when it is an image.
std::optional<QTextImageFormat> RichTextDocumentHandler::_selectedImageFormat() const
{
    if (!_textEdit || _cursor.isNull() || _textEdit->selectionEnd() - _textEdit->selectionStart() != 1)
        return std::nullopt;
    QTextCursor cursor = _cursor;
    // An embedded image takes up one character. From the end of the selection, charFormat() reads
    // exactly that character, whichever end the caret is at.
    cursor.setPosition(_textEdit->selectionEnd());
    const QTextCharFormat format = cursor.charFormat();
    if (!format.isImageFormat())
        return std::nullopt;
    return format.toImageFormat();
}

// The flag is announced when it changes, but the rectangle is refreshed on each call, since the
// selection may have gone from one image straight to another.
void RichTextDocumentHandler::_checkImageSelection()
{
    const bool selected = _selectedImageFormat().has_value();
    if (selected != _singleImageSelected) {
        _singleImageSelected = selected;
        emit singleImageSelectedChanged();
    }
    _updateImageSelectionRectangle();
}

// Works out where the selected image lies, starting from the caret's rectangle beside it. With no
// image selected the rectangle is empty.
void RichTextDocumentHandler::_updateImageSelectionRectangle()
{
    QRectF rectangle;
    if (const auto format = _selectedImageFormat()) {
        rectangle = _textEdit->cursorRectangle();
        const QSizeF size = _imageSize(*format);
        // With the caret before the image, the image extends to the right of it; with the caret
        // behind, it lies to the left. A caret whose right edge is at 300 and an image 120 wide
        // give a left edge of 180.
        if (_textEdit->cursorPosition() == _textEdit->selectionStart())
            rectangle.setWidth(size.width());
        else
            rectangle.setLeft(rectangle.right() - size.width());
        // Image and caret are lined up at the bottom, so the height grows upwards. An unknown
        // height keeps the caret's.
        if (!isNull(size.height()))
            rectangle.setTop(rectangle.bottom() - size.height());
        // The image stands on the baseline while the caret reaches down to the font's descent, so
        // the rectangle is raised by that amount.
        const double descent = QFontMetricsF(format->font()).descent();
        if (!isNull(descent))
            rectangle.translate(0, -descent);
    }
    if (rectangle != _imageSelectionRectangle) {
        _imageSelectionRectangle = rectangle;
        emit imageSelectionRectangleChanged();
    }
}

// Opens an edit block that stays open until finishImageResize(), so a whole drag with many sizes
// is undone in one step. The two calls have to be paired.
void RichTextDocumentHandler::startImageResize()
{
    if (!_singleImageSelected) {
        qmlWarning(this) << "Can only call startImageResize when ONE image is selected";
        return;
    }
    _resizeCursor = QTextCursor(_document);
    _resizeCursor.setPosition(_textEdit->selectionStart());
    // Leaves the position behind the image, where charFormat() in resizeImage() reads the image's
    // format.
    _resizeCursor.setPosition(_textEdit->selectionEnd(), QTextCursor::KeepAnchor);
    _resizeCursor.beginEditBlock();
}

// Fits the image into the wanted box while keeping its proportions. Needs startImageResize()
// first: without it the resize cursor is null and the call ends with a warning.
void RichTextDocumentHandler::resizeImage(double newWidth, double newHeight)
{
    if (!_singleImageSelected) {
        qmlWarning(this) << "Can only call resizeSelectedImage when ONE image is selected";
        return;
    }
    const QTextCharFormat current = _resizeCursor.isNull() ? QTextCharFormat() : _resizeCursor.charFormat();
    if (!current.isImageFormat()) {
        qmlWarning(this) << "Invalid format: it is not a QTextImageFormat";
        return;
    }
    QTextImageFormat format = current.toImageFormat();
    const QSizeF size = _imageSize(format);
    // The proportions are a quotient of the two sides, so neither may be zero.
    if (isNull(size.width()) || isNull(size.height())) {
        qmlWarning(this) << "Can not resize an image with a zero width and/or height";
        return;
    }
    // The text width limits the box, but the minimum is applied last and wins in a very narrow
    // edit.
    const double boxWidth = std::max(std::min(newWidth, innerWidth(_textEdit)), minimumImageWidth());
    const double boxHeight = std::max(newHeight, minimumImageHeight());
    const double ratio = size.width() / size.height();
    // A box wider in proportion than the image is filled by height, any other by width. For a 400
    // x 200 image (ratio 2), a 300 x 100 box gives 200 x 100, and a 150 x 100 box gives 150 x 75.
    const QSizeF fitted = boxWidth / boxHeight > ratio ? QSizeF(ratio * boxHeight, boxHeight) : QSizeF(boxWidth, boxWidth / ratio);
    format.setWidth(fitted.width());
    format.setHeight(fitted.height());
    // Nested in the block opened by startImageResize(), so it adds no undo step of its own.
    _resizeCursor.beginEditBlock();
    _resizeCursor.setCharFormat(format);
    _resizeCursor.endEditBlock();
    _updateImageSelectionRectangle();
    _textEdit->invalidate();
}

// Closes the edit block opened at the start. The null check makes a call without a start, or a
// second one, do nothing, which keeps the begin and end calls balanced.
void RichTextDocumentHandler::finishImageResize()
{
    if (_resizeCursor.isNull())
        return;
    _resizeCursor.endEditBlock();
    _resizeCursor = QTextCursor();
}
