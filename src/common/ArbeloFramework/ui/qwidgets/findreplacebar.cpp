/*
 * Drives a find and replace panel over a TextEdit. The find text and the options are gathered into
 * _searchQuery, which goes to the editor for the live highlighting and for every search.
 * _lastMatchCursor links the steps: init() takes it from the editor, a search moves it to its
 * match, and Replace compares it with the editor's cursor before it edits. Single searches go
 * through _searchItem(), which wraps around; replacing all runs its own forward loop in one edit
 * block. The editor belongs to someone else, so its destruction clears the pointer.
 */
#include "ui/qwidgets/findreplacebar.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "ui/qwidgets/arbeloqwidgetstylesheets.h"

namespace {

const QColor FINDREPLACEBAR_BACKGROUND_COLOR = QColor(0x1c, 0x1d, 0x26);
const QColor FINDREPLACEBAR_LABEL_COLOR = Qt::white;
// In pixels; it is both the size hint and the maximum height, so a layout can't stretch the bar
// beyond it.
constexpr int BAR_HEIGHT = 185;

// Qt reads a colour of eight digits as #AARRGGBB: the selection background #66F7B942 is F7B942 at
// 0x66 / 0xff = 40 % opacity.
const char* const COMBOBOX_STYLE = R"(
QComboBox {
    min-height: 20px;
    min-width: 60px;
    padding-top: 1px;
    padding-bottom: 1px;
    padding-left: 6px;
    padding-right: 6px;
    background-color: #212431;
    border: 0px solid none;
    border-radius: 3px;
    color: #ffffff;
    selection-color: #ffffff;
    selection-background-color: #66F7B942;
    font-family: "Asap";
    font-weight: bold;
    font-size: 12px;
    outline: none;
}
QComboBox:focus {
    background-color: #373940;
}
QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: top right;
    width: 20px;
    background-color: #F39200;
    border: 0px solid none;
    border-radius: 3px;
}
QComboBox::down-arrow {
    image: url(:/resources/Snippets/images/combobox-down-arrow.png);
}
QComboBox::down-arrow:on {
    image: url(:/resources/Snippets/images/combobox-up-arrow.png);
}
QComboBox QAbstractItemView {
    background-color: #212431;
    border: none;
    color: #c7c7c8;
    selection-background-color: #212431;
    show-decoration-selected: 1;
    outline: none;
}
QComboBox QAbstractItemView::item {
    border: none;
    color: #c7c7c8;
}
QComboBox QAbstractItemView::item:hover {
    background-color: #373940;
}
QComboBox QAbstractItemView::item:selected {
    color: #ffffff;
}
)";

// The checked indicator is an image over a background: one rule sets the image for both checked
// states, the two after it only change the colour behind it.
const char* const CHECKBOX_STYLE = R"(
QCheckBox {
    padding-left: 0px;
    padding-right: 0px;
    padding-top: 2px;
    padding-bottom: 0px;
    color: #ffffff;
    spacing: 5px;
    outline: none;
    border-style: none;
    border-image: none;
    font-family: "Asap";
    font-weight: bold;
    font-size: 12px;
}
QCheckBox::indicator {
    margins: 0px;
    border: 0px solid transparent;
    border-radius: 3px;
    outline: none;
    width: 16px;
    height: 16px;
}
QCheckBox::indicator::unchecked:!pressed {
    background-color: #212431;
}
QCheckBox::indicator::unchecked:pressed {
    background-color: #373940;
}
QCheckBox::indicator:checked {
    image: url(:/resources/Snippets/images/checkbox-indicator.png);
}
QCheckBox::indicator:checked:!pressed {
    background-color: #F39200;
}
QCheckBox::indicator:checked:pressed {
    background-color: #B46B00;
}
)";

} // namespace

// --- Controls -----------------------------------------------------------------------------------

FindReplaceBarLabel::FindReplaceBarLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    QFont f(QStringLiteral("Asap"));
    f.setWeight(QFont::Bold);
    f.setPixelSize(12);
    setFont(f);
    QPalette p = palette();
    p.setBrush(QPalette::All, foregroundRole(), QBrush(FINDREPLACEBAR_LABEL_COLOR));
    setPalette(p);
}

FindReplaceBarComboBox::FindReplaceBarComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Return must not add entries by itself: _saveFindAndReplace() alone writes the history, when
    // a search or a replacement is started.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // Becoming editable gives the combo box a completer, which could extend the typed text from
    // the history and so change the live search. It has to be removed after setEditable(), since a
    // completer belongs to the line edit.
    setCompleter(nullptr);
    setStyleSheet(QString::fromLatin1(COMBOBOX_STYLE));
}

FindReplaceBarCheckBox::FindReplaceBarCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    setStyleSheet(QString::fromLatin1(CHECKBOX_STYLE));
}

FindReplaceBarPushButton::FindReplaceBarPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    // In the order of the parameters: font 12, minimum width 60, minimum height 20, horizontal
    // padding 8.
    setStyleSheet(ArbeloQWidgetStyleSheets::primaryButtonStyleSheet(false, 12, 60, 20, 8));
}

// --- The bar ------------------------------------------------------------------------------------

FindReplaceBar::FindReplaceBar(QWidget* parent)
    : QWidget(parent)
{
    setMaximumSize(16777215, BAR_HEIGHT);
    QPalette p = palette();
    p.setBrush(QPalette::All, backgroundRole(), QBrush(FINDREPLACEBAR_BACKGROUND_COLOR));
    setPalette(p);
    // A plain child widget does not paint the background of its palette unless this is set.
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Asap"));
    f.setPixelSize(12);
    setFont(f);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(15, 15, 15, 10);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(15);

    auto* findLabel = new FindReplaceBarLabel(tr("Find:"), this);
    auto* replaceLabel = new FindReplaceBarLabel(tr("Replace with:"), this);
    findLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    replaceLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    _findCombobox = new FindReplaceBarComboBox(this);
    _replaceCombobox = new FindReplaceBarComboBox(this);
    findLabel->setBuddy(_findCombobox);
    replaceLabel->setBuddy(_replaceCombobox);
    _caseSensitiveCheckbox = new FindReplaceBarCheckBox(tr("Case sensitive"), this);
    _wholeWordCheckbox = new FindReplaceBarCheckBox(tr("Whole words only"), this);
    _regexCheckbox = new FindReplaceBarCheckBox(tr("Use regular expressions"), this);

    // The buttons form one cell over rows 0 to 6 of column 3, so their 5 pixel spacing does not
    // depend on the rows of the fields and options.
    auto* buttons = new QWidget(this);
    buttons->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    auto* findNext = new FindReplaceBarPushButton(tr("Find Next"), buttons);
    auto* findPrevious = new FindReplaceBarPushButton(tr("Find Previous"), buttons);
    auto* replace = new FindReplaceBarPushButton(tr("Replace"), buttons);
    auto* replaceAll = new FindReplaceBarPushButton(tr("Replace All"), buttons);
    _replaceInSelectionButton = new FindReplaceBarPushButton(tr("Replace In Selection"), buttons);
    _closeButton = new FindReplaceBarPushButton(tr("&Close"), buttons);
    for (QWidget* button : {static_cast<QWidget*>(findNext), static_cast<QWidget*>(findPrevious),
                            static_cast<QWidget*>(replace), static_cast<QWidget*>(replaceAll),
                            static_cast<QWidget*>(_replaceInSelectionButton)})
        column->addWidget(button);
    // Takes the spare height of the column, which keeps Close at the bottom, apart from the other
    // buttons.
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    column->addWidget(_closeButton);
    // The accessors in the header read both lists by index: next before previous, replace before
    // replace all.
    _findButtons = {findNext, findPrevious};
    _replaceButtons = {replace, replaceAll};

    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(_findCombobox, 0, 1, 1, 2);
    grid->addWidget(buttons, 0, 3, 7, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(_replaceCombobox, 1, 1, 1, 2);
    grid->addItem(new QSpacerItem(0, 10, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed), 2, 0, 1, 3);
    grid->addWidget(_caseSensitiveCheckbox, 3, 1);
    grid->addWidget(_wholeWordCheckbox, 4, 1);
    grid->addWidget(_regexCheckbox, 5, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0, 1, 3);

    connect(findNext, &QPushButton::clicked, this, &FindReplaceBar::_findNext);
    connect(findPrevious, &QPushButton::clicked, this, &FindReplaceBar::_findPrevious);
    connect(replace, &QPushButton::clicked, this, &FindReplaceBar::_replaceCurrent);
    connect(replaceAll, &QPushButton::clicked, this, &FindReplaceBar::_replaceAll);
    connect(_replaceInSelectionButton, &QPushButton::clicked, this, &FindReplaceBar::_replaceInSelection);
    // The close() of this class, which hides QWidget::close(): it hides the bar and emits
    // closed().
    connect(_closeButton, &QPushButton::clicked, this, &FindReplaceBar::close);
    connect(_findCombobox, &QComboBox::currentTextChanged, this, &FindReplaceBar::_updateButtons);
    // The signal also comes when setEditText() changes the text, so init() and clear() update the
    // live search through it without a call of their own.
    connect(_findCombobox, &QComboBox::currentTextChanged, this, &FindReplaceBar::_updateSearchQuery);
    for (QCheckBox* option : {_caseSensitiveCheckbox, _wholeWordCheckbox, _regexCheckbox})
        connect(option, &QCheckBox::stateChanged, this, &FindReplaceBar::_updateSearchQuery);
    _updateButtons();
}

void FindReplaceBar::settextEdit(TextEdit* textEdit)
{
    if (textEdit == _textEdit)
        return;
    // Without this, the end of the former editor would later reset the pointer to the new one.
    if (_textEdit)
        disconnect(_textEdit, &QObject::destroyed, this, &FindReplaceBar::_ontextEditDestroyed);
    _textEdit = textEdit;
    if (textEdit)
        connect(textEdit, &QObject::destroyed, this, &FindReplaceBar::_ontextEditDestroyed);
    Q_EMIT textEditChanged();
}

// destroyed() comes from the QObject destructor, when the TextEdit part is already gone: the
// pointer may be cleared here but not used. It is null before the signal, so that receivers of
// textEditChanged() do not see the dead editor.
void FindReplaceBar::_ontextEditDestroyed(QObject*)
{
    _textEdit = nullptr;
    _lastMatchCursor = QTextCursor();
    Q_EMIT textEditChanged();
}

QSize FindReplaceBar::sizeHint() const
{
    return QSize(0, BAR_HEIGHT);
}

// init() comes before show(), so the bar appears with the selected text already in the find field.
void FindReplaceBar::open()
{
    init();
    show();
    Q_EMIT opened();
}

// Without an editor or a selection the find text stays as it is. A selection becomes the find
// text, selected in the field so that typing replaces it.
void FindReplaceBar::init()
{
    if (_textEdit) {
        _lastMatchCursor = _textEdit->textCursor();
        if (_lastMatchCursor.hasSelection()) {
            _findCombobox->setEditText(_lastMatchCursor.selectedText());
            _findCombobox->lineEdit()->selectAll();
        }
    }
    // Needed even after setEditText(): that signals only a changed text, while the buttons also
    // depend on the editor's selection and read-only state.
    _updateButtons();
}

// Hiding a visible bar runs hideEvent(), and with it clear(), before closed() is emitted.
void FindReplaceBar::close()
{
    hide();
    Q_EMIT closed();
}

// Emptying the find text also sends an empty query to the editor, which takes the place of the
// live search. The histories and the replacement text are kept.
void FindReplaceBar::clear()
{
    _lastMatchCursor = QTextCursor();
    _findCombobox->setEditText(QString());
    _updateButtons();
}

// Clearing here rather than in close() also covers a bar that is hidden together with its parent.
void FindReplaceBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    clear();
}

// No signal of the editor is connected to the buttons here, so whoever knows of a change of its
// selection or read-only state has to call this.
void FindReplaceBar::updateActions()
{
    _updateButtons();
}

// With the text "foo" and a writable editor without a selection, the find and replace buttons are
// enabled and Replace In Selection is not. The find buttons need only a text: without an editor
// _searchItem() returns a null cursor.
void FindReplaceBar::_updateButtons()
{
    const bool hasText = !_findCombobox->currentText().isEmpty();
    const bool editable = _textEdit && !_textEdit->isReadOnly() && hasText;
    const bool hasSelection = _textEdit && _textEdit->textCursor().hasSelection();
    for (FindReplaceBarPushButton* button : std::as_const(_findButtons))
        button->setEnabled(hasText);
    for (FindReplaceBarPushButton* button : std::as_const(_replaceButtons))
        button->setEnabled(editable);
    _replaceInSelectionButton->setEnabled(editable && hasSelection);
}

void FindReplaceBar::_updateSearchQuery()
{
    _searchQuery.text = _findCombobox->currentText();
    _searchQuery.caseSensitive = _caseSensitiveCheckbox->isChecked();
    _searchQuery.wholeWords = _wholeWordCheckbox->isChecked();
    _searchQuery.useRegularExpression = _regexCheckbox->isChecked();
    if (_textEdit)
        _textEdit->setLiveSearch(_searchQuery);
}

void FindReplaceBar::_saveFindAndReplace(bool saveReplace)
{
    const auto save = [](QComboBox* field) {
        const QString text = field->currentText();
        // Only the newest entry is compared, so an older text moves up as a duplicate: the history
        // a, b with the text "b" becomes b, a, b.
        if (!text.isEmpty() && (field->count() == 0 || field->itemText(0) != text)) {
            field->insertItem(0, text);
            field->setCurrentIndex(0); // the field keeps showing the text
        }
    };
    save(_findCombobox);
    if (saveReplace)
        save(_replaceCombobox);
}

// Returns the match, or a null cursor when there is no query, editor or match; the callers store
// the result in _lastMatchCursor.
QTextCursor FindReplaceBar::_searchItem(bool backward)
{
    if (_searchQuery.text.isEmpty() || !_textEdit)
        return QTextCursor();
    QTextCursor found = _textEdit->searchText(_searchQuery, _lastMatchCursor, false, backward, &_lastRegexMatch);
    if (found.isNull()) {
        // A copy of the editor's cursor: moving it to the far end does not scroll the view when
        // the second search finds nothing either.
        QTextCursor wrap = _textEdit->textCursor();
        wrap.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = _textEdit->searchText(_searchQuery, wrap, true, backward, &_lastRegexMatch);
    }
    // Selecting the match in the editor is what lets _replaceCurrent() recognise it afterwards.
    if (!found.isNull())
        _textEdit->setTextCursor(found);
    return found;
}

void FindReplaceBar::_findNext()
{
    _saveFindAndReplace(false);
    _lastMatchCursor = _searchItem(false);
}

void FindReplaceBar::_findPrevious()
{
    _saveFindAndReplace(false);
    _lastMatchCursor = _searchItem(true);
}

QString FindReplaceBar::_replacement() const
{
    const QString text = _replaceCombobox->currentText();
    return _searchQuery.useRegularExpression ? _replaceWithRegexMatch(text, _lastRegexMatch) : text;
}

void FindReplaceBar::_replaceCurrent()
{
    _saveFindAndReplace(true);
    if (!_textEdit)
        return;
    const QTextCursor current = _textEdit->textCursor();
    // Both ends must agree: if the cursor or the selection was changed since the last search,
    // nothing is replaced and the click just searches on.
    if (!_lastMatchCursor.isNull() && _lastMatchCursor.position() == current.position()
        && _lastMatchCursor.anchor() == current.anchor()) {
        QTextCursor edit = _lastMatchCursor;
        // Removing and inserting become one undo step.
        edit.beginEditBlock();
        const QString replacement = _replacement();
        edit.removeSelectedText();
        edit.insertText(replacement);
        edit.endEditBlock();
        // The cursor now stands behind the inserted text, so the next search does not find the
        // replacement itself: replacing "a" by "aa" moves on past both letters.
        _lastMatchCursor = edit;
    }
    _lastMatchCursor = _searchItem(false);
}

void FindReplaceBar::_replaceAll()
{
    _replaceAllMatches(false);
}

void FindReplaceBar::_replaceInSelection()
{
    _replaceAllMatches(true);
}

void FindReplaceBar::_replaceAllMatches(bool inSelection)
{
    _saveFindAndReplace(true);
    if (_searchQuery.text.isEmpty() || !_textEdit)
        return;
    QTextCursor cursor = _textEdit->textCursor();
    // Read before the cursor is moved, which drops the selection.
    int bound = cursor.selectionEnd();
    if (inSelection)
        cursor.setPosition(cursor.selectionStart());
    else
        cursor.movePosition(QTextCursor::Start);
    QRegularExpressionMatch match;
    QTextCursor found = _textEdit->searchText(_searchQuery, cursor, true, false, &match);
    // Leaves before an edit block is opened: nothing is changed, and noReplaceMatch() is emitted
    // instead of replacedMatches(0).
    if (found.isNull() || (inSelection && found.selectionEnd() > bound)) {
        Q_EMIT noReplaceMatch(inSelection);
        return;
    }
    int count = 0;
    // A cursor of its own holds the edit block open, because found is replaced by another cursor
    // in each round.
    QTextCursor group(_textEdit->document());
    group.beginEditBlock();
    while (!found.isNull() && (!inSelection || found.selectionEnd() <= bound)) {
        // The captures come from this match in place, not from the selected text searched again.
        const QString text = _replaceCombobox->currentText();
        const QString replacement = _searchQuery.useRegularExpression ? _replaceWithRegexMatch(text, match) : text;
        // Measured before the removal, which collapses the selection.
        const int removed = found.selectionEnd() - found.selectionStart();
        found.removeSelectedText();
        found.insertText(replacement);
        // Keeps the end of the selection on the same text: with the bound at 20, a match of 3
        // characters replaced by 5 moves it to 22.
        bound += int(replacement.size()) - removed;
        ++count;
        // Goes on behind the inserted text and without a wrap, so replacements are not searched
        // again.
        found = _textEdit->searchText(_searchQuery, found, false, false, &match);
    }
    group.endEditBlock();
    Q_EMIT replacedMatches(count);
}

QString FindReplaceBar::_replaceWithRegexMatch(const QString& replacement, const QRegularExpressionMatch& match)
{
    QString result;
    qsizetype read = 0;
    while (true) {
        const qsizetype backslash = replacement.indexOf(QLatin1Char('\\'), read);
        // A backslash at the very end has nothing to escape; the rest, including it, is appended
        // after the loop.
        if (backslash < 0 || backslash == replacement.size() - 1)
            break;
        result += replacement.mid(read, backslash - read);
        const QChar next = replacement.at(backslash + 1);
        if (!next.isDigit() || next.digitValue() < 0 || next.digitValue() > 9 || next.unicode() > 0x7f) {
            // Both characters are copied and passed over, so in \\1 the second backslash does not
            // start a group number and the text stays as written.
            result += replacement.mid(backslash, 2);
            read = backslash + 2;
            continue;
        }
        int group = next.digitValue();
        qsizetype after = backslash + 2;
        // A second digit is taken whenever there is one: \12 means group 12, not group 1 followed
        // by "2", even if the expression has fewer groups.
        if (after < replacement.size() && replacement.at(after).unicode() >= '0' && replacement.at(after).unicode() <= '9') {
            group = group * 10 + replacement.at(after).digitValue();
            ++after;
        }
        // Group 0 is the whole match. A number above the last captured group inserts nothing, but
        // its digits are still consumed.
        if (group <= match.lastCapturedIndex())
            result += match.captured(group);
        read = after;
    }
    result += replacement.mid(read);
    return result;
}
