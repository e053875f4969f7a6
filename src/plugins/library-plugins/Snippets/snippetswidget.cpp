/*
 * Builds the snippet editor window and keeps it in step with its controller. setupUi lays out the
 * named children; the constructor finds them again by name, connects them, fills the menus and
 * then loads the current snippet. From there the controller's signals change the editor, while the
 * user's commands go to the controller or the document handler. The document's modified state is
 * mirrored into the controller's flag, which a save depends on. Menu options are applied to the
 * editor and stored under one settings group. Dialogs run their own event loop, so pointers used
 * after them may need checking again.
 */
#include "snippetswidget.h"

#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbelosettings.h"
#include "snippets.h"
#include "ui/qwidgets/arbelomessagebox.h"
#include "ui/qwidgets/findreplacebar.h"
#include "ui/qwidgets/textedit.h"

// Each name is both given in setupUi and searched for with findChild, so the two sides have to
// share the constant: a name that differs leaves the lookup with a null pointer.
const QString SNIPPETWIDGET_MENUBAR_NAME = QStringLiteral("menuBar");
const QString SNIPPETWIDGET_HEADER_NAME = QStringLiteral("header");
const QString SNIPPETWIDGET_CONTENT_NAME = QStringLiteral("content");
const QString SNIPPETWIDGET_FINDREPLAEBAR_NAME = QStringLiteral("findReplaceBar");
const QString SNIPPETWIDGET_STATUSBAR_NAME = QStringLiteral("statusBar");
const QString SNIPPETWIDGET_SYNTAX_DEFINITION = QStringLiteral("RuvideviArbeloSnippet");
// Group and key make up the stored path, as in "snippets/autoindentation"; changing either one
// loses the user's stored choice.
const QString SETTINGS_GROUP_SNIPPETS = QStringLiteral("snippets");
const QString SETTINGS_KEY_AUTOINDENTATION = QStringLiteral("autoindentation");
const QString SETTINGS_KEY_AUTOBRACES = QStringLiteral("autobraces");
const QString SETTINGS_KEY_THEME = QStringLiteral("theme");
const QString DEFAULT_VALUE_THEME = QStringLiteral("Arbelo Dark");
const QString SETTINGS_KEY_HIGHLIGHT_CURRENT_LINE = QStringLiteral("highlightCurrentLine");
const QString SETTINGS_KEY_MATCH_BRACES = QStringLiteral("matchBraces");
const QString SETTINGS_KEY_SHOW_WHITESPACES = QStringLiteral("showWhitespaces");
const QString SETTINGS_KEY_SHOW_INDENTATION_GUIDES = QStringLiteral("showIndentationGuides");
const QString SETTINGS_KEY_SHOW_MINIMAP = QStringLiteral("showMinimap");

// --- Layout -------------------------------------------------------------------------------------

void Ui_SnippetsWidget::setupUi(QWidget* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("SnippetsWidget"));
    window->resize(1024, 768);
    verticalLayout = new QVBoxLayout(window);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    menuBar = new QMenuBar(window);
    menuBar->setObjectName(SNIPPETWIDGET_MENUBAR_NAME);
    menuBar->setNativeMenuBar(true);
    verticalLayout->addWidget(menuBar);
    header = new QWidget(window);
    header->setObjectName(SNIPPETWIDGET_HEADER_NAME);
    // With a fixed vertical policy the header takes none of the spare height, which goes to the
    // editor.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->setMinimumHeight(52);
    horizontalLayout = new QHBoxLayout(header);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(header);
    content = new TextEdit(window);
    content->setObjectName(SNIPPETWIDGET_CONTENT_NAME);
    content->setFrameShape(QFrame::NoFrame);
    content->setLineWidth(0);
    verticalLayout->addWidget(content);
    findReplaceBar = new FindReplaceBar(window);
    findReplaceBar->setObjectName(SNIPPETWIDGET_FINDREPLAEBAR_NAME);
    verticalLayout->addWidget(findReplaceBar);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName(SNIPPETWIDGET_STATUSBAR_NAME);
    statusBar->setEnabled(true);
    verticalLayout->addWidget(statusBar);
    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

// Empties the editor as well, so a call after setup would wipe the text being edited. In setupUi
// this happens before contentsChanged is connected and leaves the modified flag alone.
void Ui_SnippetsWidget::retranslateUi(QWidget* window)
{
    window->setWindowTitle(SnippetsWidget::tr("Snippets"));
    content->setPlainText(QString());
}

// --- Window -------------------------------------------------------------------------------------

SnippetsWidget::SnippetsWidget(Snippets* controller, QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
    , _ui(new Ui_SnippetsWidget)
{
    Q_ASSERT(controller);
    if (controller)
        connect(controller, &QObject::destroyed, this, &SnippetsWidget::controllerChanged);
    // The order matters: the lookups below need the children that setupUi names, the menus need
    // the editor and the find bar, and the first load needs the action lists that the menus fill.
    _ui->setupUi(this);
    _buildHeader();

    _textEdit = findChild<TextEdit*>(SNIPPETWIDGET_CONTENT_NAME);
    Q_ASSERT(_textEdit);
    _textEdit->setsyntaxDefinition(SNIPPETWIDGET_SYNTAX_DEFINITION);
    const int shadowHeight = controller ? controller->shadowHeight() : 6;
    const QColor shadowColor = controller ? controller->shadowColor() : QColor(0, 0, 0, 128);
    _textEdit->settopShadowHeight(shadowHeight);
    _textEdit->settopShadowColor(shadowColor);
    _textEdit->setbottomShadowHeight(shadowHeight);
    _textEdit->setbottomShadowColor(shadowColor);
    // The lower shadow is shown only while the find bar is open below the editor.
    _textEdit->setshowBottomShadow(false);
    _connections << connect(_textEdit, &QPlainTextEdit::cursorPositionChanged, this,
                            &SnippetsWidget::_onTextEditCursorPositionChanged)
                 << connect(_textEdit, &TextEdit::focusOut, this, &SnippetsWidget::_onTextEditFocusOut)
                 << connect(_textEdit->document(), &QTextDocument::contentsChanged, this,
                            &SnippetsWidget::_onTextEditDocumentContentChanged);

    QFont feedbackFont(QStringLiteral("Asap"), 18);
    feedbackFont.setBold(true);
    FadingFeedback::setFont(feedbackFont);
    FadingFeedback::updatePalette(_textEdit);

    _findReplaceBar = findChild<FindReplaceBar*>(SNIPPETWIDGET_FINDREPLAEBAR_NAME);
    Q_ASSERT(_findReplaceBar);
    _findReplaceBar->settextEdit(_textEdit);
    _findReplaceBar->hide();
    connect(_findReplaceBar, &FindReplaceBar::noReplaceMatch, this,
            [this] { _showFeedback(tr("No occurrence replaced")); });
    connect(_findReplaceBar, &FindReplaceBar::replacedMatches, this, [this](int n) {
        _showFeedback(n == 1 ? tr("1 occurrence replaced") : tr("%1 occurrences replaced").arg(n));
    });
    connect(_findReplaceBar, &FindReplaceBar::opened, _textEdit, [this] { _textEdit->setshowBottomShadow(true); });
    connect(_findReplaceBar, &FindReplaceBar::closed, _textEdit, [this] { _textEdit->setshowBottomShadow(false); });
    connect(_textEdit, &QPlainTextEdit::selectionChanged, _findReplaceBar, &FindReplaceBar::updateActions);

    _buildMenus();

    if (QStatusBar* statusBar = findChild<QStatusBar*>(SNIPPETWIDGET_STATUSBAR_NAME)) {
        statusBar->setStyleSheet(
            QStringLiteral("QStatusBar { background: #2A2A2A; } QStatusBar::item { border: none; }"));
        _positionLabel = new QLabel(this);
        _positionLabel->setObjectName(QStringLiteral("positionLabel"));
        _positionLabel->setFont(QFont(QStringLiteral("Asap")));
        QPalette palette = _positionLabel->palette();
        // All three groups get the colour, or the text would turn to the palette's own shade when
        // the window loses focus or is disabled.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, _positionLabel->foregroundRole(), QColor(0xE4, 0xE4, 0xE4));
        _positionLabel->setPalette(palette);
        updatePositionLabel(0, 0);
        // A permanent widget stays visible when a temporary status message is shown.
        statusBar->addPermanentWidget(_positionLabel);
    }

    // Called by hand because the controller's signals are connected only below: a snippet that is
    // already current would otherwise not be shown, nor would the actions match it.
    _onCurrentSnippetChanged();
    _onTextEditCursorPositionChanged();
    if (controller) {
        _connections << connect(controller, &Snippets::currentSnippetChanged, this,
                                &SnippetsWidget::_onCurrentSnippetChanged)
                     << connect(controller, &Snippets::currentSnippetCodeChanged, this,
                                &SnippetsWidget::_onCurrentSnippetCodeChanged)
                     << connect(controller, &Snippets::selectLine, this, &SnippetsWidget::_onSelectLine)
                     << connect(controller, &Snippets::askConfirmationToDeleteSnippet, this,
                                &SnippetsWidget::_onAskConfirmationToDeleteSnippet)
                     << connect(controller, &Snippets::saveCurrentSnippet, this,
                                &SnippetsWidget::_onSaveCurrentSnippet);
    }
}

SnippetsWidget::~SnippetsWidget()
{
    // The child widgets die later, in the QWidget destructor; a signal sent from there must not
    // reach slots of an object that is no longer a SnippetsWidget.
    for (const QMetaObject::Connection& connection : std::as_const(_connections))
        disconnect(connection);
    // Frees only the struct of pointers: the widgets belong to the window.
    delete _ui;
}

void SnippetsWidget::_buildHeader()
{
    QWidget* header = findChild<QWidget*>(SNIPPETWIDGET_HEADER_NAME);
    Q_ASSERT(header && header->layout());
    // The view has no owner until createWindowContainer takes it over, which is why the failure
    // path deletes it by hand.
    auto* view = new SnippetsQuickView(_controller, nullptr);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setColor(QColor(QStringLiteral("#1C1D26")));
    QWidget* container = QWidget::createWindowContainer(view, nullptr);
    if (!container) {
        // The editor stays usable without its header.
        delete view;
        qCritical().noquote() << "SnippetsWidget::SnippetsWidget(Snippets *, QWidget *)"
                               << "warning: failed to create a container for widget" << header->objectName();
        return;
    }
    container->setFocusPolicy(Qt::TabFocus);
    header->layout()->addWidget(container);
    view->setSource(QUrl(QStringLiteral("qrc:/qml/Snippets/CenterPanelHeader.qml")));
}

// Adds a checkable action tied to one boolean setting and returns it, so that the caller can chain
// a shortcut. The apply member does the work on the editor, both here at the start and on each
// toggle.
QAction* SnippetsWidget::_addToggle(QMenu* menu, const QString& text, const QString& key, bool defaultValue,
                                    void (SnippetsWidget::*apply)(bool))
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    const bool value = _getValueFromSettings(key, defaultValue);
    // The value is applied directly as well, since setting an unchecked action to false emits no
    // toggled and the editor would keep its own default. The connection comes after, so that
    // restoring a value does not write it back.
    action->setChecked(value);
    (this->*apply)(value);
    connect(action, &QAction::toggled, this, [this, key, apply](bool checked) {
        (this->*apply)(checked);
        _saveValueInSettings(key, checked);
    });
    return action;
}

// Sorts actions into two lists for _onCurrentSnippetChanged: those in _snippetActions need a
// current snippet, those in _editingActions need one that is not predefined. An action in neither
// list, such as the one for a new snippet, stays enabled throughout.
void SnippetsWidget::_buildMenus()
{
    QMenuBar* bar = findChild<QMenuBar*>(SNIPPETWIDGET_MENUBAR_NAME);
    Q_ASSERT(bar);

    QMenu* snippets = bar->addMenu(tr("Snippets"));
    QAction* action = snippets->addAction(tr("New snippet"), this, &SnippetsWidget::createNewSnippet);
    action->setShortcut(QKeySequence::New);
    snippets->addAction(tr("Import a snippet..."), this, &SnippetsWidget::importSnippet);
    snippets->addSeparator();
    // ("&&" shows one "&": a single one would mark the shortcut letter.)
    action = snippets->addAction(tr("Save && Apply"), this, &SnippetsWidget::saveCurrentSnippet);
    action->setShortcut(QKeySequence::Save);
    _editingActions << action;
    _snippetActions << snippets->addAction(tr("Export snippet..."), this, &SnippetsWidget::exportCurrentSnippet);
    snippets->addSeparator();
    action = snippets->addAction(tr("Print..."), this, &SnippetsWidget::print);
    action->setShortcut(QKeySequence::Print);
    _snippetActions << action;
    _snippetActions << snippets->addAction(tr("Print Preview..."), this, &SnippetsWidget::printPreview);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    _addToggle(edit, tr("Auto indentation"), SETTINGS_KEY_AUTOINDENTATION, true, &SnippetsWidget::_applyAutoIndentation);
    _addToggle(edit, tr("Auto braces"), SETTINGS_KEY_AUTOBRACES, true, &SnippetsWidget::_applyAutoBraces);
    edit->addSeparator();
    action = edit->addAction(tr("Toggle comment"), _textEdit, &TextEdit::toggleComment);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Slash));
    edit->addSeparator();
    action = edit->addAction(tr("Find/Replace..."), _findReplaceBar, &FindReplaceBar::open);
    action->setShortcut(QKeySequence::Find);
    _snippetActions << action;

    QMenu* view = bar->addMenu(tr("&View"));
    _buildThemeMenu(view->addMenu(QStringLiteral("Theme")));
    view->addSeparator();
    _addToggle(view, tr("Highlight current line"), SETTINGS_KEY_HIGHLIGHT_CURRENT_LINE, false,
               &SnippetsWidget::_applyHighlightCurrentLine);
    _addToggle(view, tr("Match braces"), SETTINGS_KEY_MATCH_BRACES, true, &SnippetsWidget::_applyMatchBraces);
    _addToggle(view, tr("Show whitespace"), SETTINGS_KEY_SHOW_WHITESPACES, false,
               &SnippetsWidget::_applyShowWhitespaces)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    _addToggle(view, tr("Show indentation guides"), SETTINGS_KEY_SHOW_INDENTATION_GUIDES, false,
               &SnippetsWidget::_applyShowIndentationGuides);
    _addToggle(view, tr("Show minimap"), SETTINGS_KEY_SHOW_MINIMAP, false, &SnippetsWidget::_applyShowMiniMap);
    view->addSeparator();
    view->addAction(tr("Fold all"), _textEdit, &TextEdit::foldAll)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus));
    view->addAction(tr("Unfold all"), _textEdit, &TextEdit::unfoldAll)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus));
    view->addSeparator();
    view->addAction(tr("Zoom In"), _textEdit, [this] { _textEdit->zoomIn(1.0); })->setShortcut(QKeySequence::ZoomIn);
    view->addAction(tr("Zoom Out"), _textEdit, [this] { _textEdit->zoomOut(1.0); })->setShortcut(QKeySequence::ZoomOut);
    view->addAction(tr("Reset Zoom"), _textEdit, &TextEdit::resetZoom)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // The window is shown inside the library window: its shortcuts work from any of its children.
    for (QAction* menuAction : bar->findChildren<QAction*>())
        menuAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut of that context works while the focus is in a widget holding the action or in one
    // of its children. Added to the window, the actions answer from the editor and the find bar
    // too, not just from their menus.
    addActions(bar->findChildren<QAction*>());
}

void SnippetsWidget::_buildThemeMenu(QMenu* menu)
{
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const QStringList themes = TextEdit::preferredThemes();
    QString theme = _getValueFromSettings(SETTINGS_KEY_THEME, DEFAULT_VALUE_THEME);
    // A stored theme that is not on offer, or is spelled in another case, is replaced by the
    // default, and the setting is corrected with it.
    if (!themes.contains(theme, Qt::CaseSensitive)) {
        theme = DEFAULT_VALUE_THEME;
        _saveValueInSettings(SETTINGS_KEY_THEME, theme);
    }
    _textEdit->settheme(theme);
    // The check mark follows what the editor reports, not what was asked of it.
    const QString inUse = _textEdit->theme();
    for (const QString& name : themes) {
        // Only the label is capitalised, as from "solar" to "Solar"; the theme is applied and
        // stored under its own name.
        QString label = name;
        if (!label.isEmpty() && label.at(0).isLower())
            label[0] = label.at(0).toUpper();
        QAction* action = menu->addAction(label);
        action->setCheckable(true);
        action->setActionGroup(group);
        action->setChecked(name.compare(inUse, Qt::CaseInsensitive) == 0);
        // Triggered and not toggled: in an exclusive group a choice also toggles the previous
        // action off, which would apply the old theme again.
        connect(action, &QAction::triggered, this, [this, name] {
            _textEdit->settheme(name);
            FadingFeedback::updatePalette(_textEdit);
            _saveValueInSettings(SETTINGS_KEY_THEME, name);
        });
    }
}

void SnippetsWidget::_applyAutoIndentation(bool value) { _textEdit->setautoIndentation(value); }
void SnippetsWidget::_applyAutoBraces(bool value) { _textEdit->setautoBraces(value); }
void SnippetsWidget::_applyHighlightCurrentLine(bool value) { _textEdit->sethighlightCurrentLine(value); }
void SnippetsWidget::_applyMatchBraces(bool value) { _textEdit->setmatchBraces(value); }
void SnippetsWidget::_applyShowWhitespaces(bool value) { _textEdit->setshowWhitespaces(value); }
void SnippetsWidget::_applyShowIndentationGuides(bool value) { _textEdit->setshowIndentationGuides(value); }
void SnippetsWidget::_applyShowMiniMap(bool value) { _textEdit->setshowMiniMap(value); }

bool SnippetsWidget::_getValueFromSettings(const QString& key, bool defaultValue) const
{
    return ArbeloSettings::instance()->value(QStringLiteral("%1/%2").arg(SETTINGS_GROUP_SNIPPETS, key), defaultValue).toBool();
}

// The default has to be a QString: a bare string literal converts to bool more readily and would
// pick the other overload.
QString SnippetsWidget::_getValueFromSettings(const QString& key, const QString& defaultValue) const
{
    return ArbeloSettings::instance()->value(QStringLiteral("%1/%2").arg(SETTINGS_GROUP_SNIPPETS, key), defaultValue).toString();
}

void SnippetsWidget::_saveValueInSettings(const QString& key, bool value)
{
    ArbeloSettings::instance()->setValue(QStringLiteral("%1/%2").arg(SETTINGS_GROUP_SNIPPETS, key), value);
    ArbeloSettings::instance()->sync();
}

void SnippetsWidget::_saveValueInSettings(const QString& key, const QString& value)
{
    ArbeloSettings::instance()->setValue(QStringLiteral("%1/%2").arg(SETTINGS_GROUP_SNIPPETS, key), value);
    ArbeloSettings::instance()->sync();
}

void SnippetsWidget::updatePositionLabel(int line, int column)
{
    if (_positionLabel)
        _positionLabel->setText(tr("Line: %1, Column: %2").arg(line).arg(column));
}

void SnippetsWidget::_showFeedback(const QString& text)
{
    // Moves the text left by half the map's width, towards the middle of the code: a map 120 wide
    // gives -60.
    const int x = _textEdit->showMiniMap() ? -(_textEdit->miniMapWidth() / 2) : 0;
    FadingFeedback::showText(_textEdit, text, QPoint(x, 0));
}

// contentsChanged arrives on each keystroke; the comparison lets the signal through only when the
// state flips.
void SnippetsWidget::_setModified(bool value)
{
    if (!_controller || _controller->currentSnippetModified() == value)
        return;
    _controller->setcurrentSnippetModifiedFlag(value);
    Q_EMIT _controller->currentSnippetModifiedChanged();
}

// --- Reactions ----------------------------------------------------------------------------------

void SnippetsWidget::_onCurrentSnippetChanged()
{
    Q_ASSERT(_findReplaceBar);
    Snippet* snippet = _controller ? _controller->currentSnippet() : nullptr;
    for (QAction* action : std::as_const(_snippetActions))
        action->setEnabled(snippet != nullptr);
    for (QAction* action : std::as_const(_editingActions))
        action->setEnabled(snippet && !snippet->isPredefined());
    FadingFeedback::hide();
    _onCurrentSnippetCodeChanged();
    // With a snippet the bar is only cleared; without one there is nothing to search and it
    // closes.
    if (snippet)
        _findReplaceBar->clear();
    else
        _findReplaceBar->close();
}

void SnippetsWidget::_onCurrentSnippetCodeChanged()
{
    Snippet* snippet = _controller ? _controller->currentSnippet() : nullptr;
    if (snippet) {
        _textEdit->setemptyMode(false);
        // Read-only stops the user's typing but not the cursor edits below, so predefined code
        // still loads.
        _textEdit->setReadOnly(snippet->isPredefined());
        // Also reached after the editor's own save, when the update emits codeChanged. If the
        // texts are equal, the cursor and the undo history are left alone and only the modified
        // state is lowered.
        if (_textEdit->toPlainText() != snippet->code()) {
            // One edit of the editor, so that typing lost to an outside change comes back with undo.
            QTextCursor cursor(_textEdit->document());
            cursor.beginEditBlock();
            cursor.select(QTextCursor::Document);
            cursor.insertText(snippet->code());
            cursor.endEditBlock();
        }
        // Inserting the text has marked the document as modified, and contentsChanged has passed
        // that on. Clearing the mark sends no contentsChanged, so the controller's flag is lowered
        // explicitly at the end.
        _textEdit->document()->setModified(false);
    } else {
        _textEdit->setemptyMode(true);
    }
    _setModified(false);
}

void SnippetsWidget::_onTextEditDocumentContentChanged()
{
    // The document's own state is used, so undoing back to the saved text lowers the flag again.
    _setModified(_textEdit->document()->isModified());
}

void SnippetsWidget::_onSaveCurrentSnippet()
{
    Snippet* snippet = _controller ? _controller->currentSnippet() : nullptr;
    // The document is asked first because doSaveCurrentSnippet warns when it is called with
    // nothing to save.
    if (!_textEdit->document()->isModified() || !snippet || snippet->isPredefined())
        return;
    // The save can come back through codeChanged and replace the whole text if the stored code
    // differs from what was typed, so the cursor and scroll position are noted first.
    const int position = _textEdit->textCursor().position();
    const int firstLine = _textEdit->firstVisibleLineNumber();
    _controller->doSaveCurrentSnippet(_textEdit->toPlainText());
    _textEdit->document()->setModified(false);
    _setModified(false);
    _textEdit->setfirstVisibleLineNumber(firstLine);
    QTextCursor cursor = _textEdit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less. With "abc" as the text the count is 4, and a noted position of 10 becomes 3.
    cursor.setPosition(std::min(position, _textEdit->document()->characterCount() - 1));
    _textEdit->setTextCursor(cursor);
}

void SnippetsWidget::_onSelectLine(int lineNumber)
{
    if (lineNumber > 0)
        _textEdit->selectLineNumber(lineNumber - 1);
}

void SnippetsWidget::_onTextEditCursorPositionChanged()
{
    const QTextCursor cursor = _textEdit->textCursor();
    // Qt counts both from 0: block 11 and column 3 read as "Line: 12, Column: 4".
    updatePositionLabel(cursor.blockNumber() + 1, cursor.columnNumber() + 1);
}

void SnippetsWidget::_onAskConfirmationToDeleteSnippet(Snippet* snippet)
{
    Q_ASSERT(_controller && snippet);
    if (!_controller || !snippet)
        return;
    const QString text = tr("This snippet is used by your system. All its instances will be removed from your "
                            "system if this snippet is deleted.\n\nDelete '%1' anyway ?")
                             .arg(snippet->name());
    // Other events run while the question is open and can destroy the snippet or the controller;
    // both are checked again before the deletion.
    QPointer<Snippet> guarded(snippet);
    const QMessageBox::StandardButton answer = ArbeloMessageBox::question(
        this, text, {{QMessageBox::Cancel, tr("Cancel")}, {QMessageBox::Ok, tr("DELETE")}});
    // Goes to doDeleteSnippet, as deleteSnippet would find the snippet in use and ask again.
    if (answer == QMessageBox::Ok && guarded && _controller)
        _controller->doDeleteSnippet(guarded);
}

// --- Commands -----------------------------------------------------------------------------------

void SnippetsWidget::createNewSnippet()
{
    if (_controller)
        _controller->createNewSnippet();
}

void SnippetsWidget::exportCurrentSnippet()
{
    if (_controller && _controller->currentSnippet())
        exportSnippet(_controller->currentSnippet());
}

void SnippetsWidget::exportSnippet(Snippet* snippet)
{
    Q_ASSERT(snippet);
    if (!snippet)
        return;
    // Trimmed for the file name on offer: " Totals " becomes "Totals.xml" in the documents folder.
    const QString name = snippet->name().trimmed();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QPointer<Snippet> guarded(snippet);
    const QString path = QFileDialog::getSaveFileName(nullptr, tr("Export snippet '%1'").arg(name),
                                                      QDir(documents).filePath(name + QStringLiteral(".xml")),
                                                      tr("Snippet (*.xml)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // An empty path means that the user cancelled, which is no error; the snippet may also have
    // gone while the dialog was open.
    if (path.isEmpty() || !guarded)
        return;
    // Written beside the target and renamed over it: a failed export leaves the old file whole.
    QSaveFile file(path);
    // Each step runs only if the one before succeeded. write returns -1 on an error, so 0 bytes
    // still count as written, and without commit the target would not be touched.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(guarded->exportToXml(false)) >= 0 && file.commit();
    if (!written)
        ArbeloMessageBox::warning(this, tr("Failed to export snippet '%1'\nFile: %2").arg(name, path));
}

void SnippetsWidget::importSnippet()
{
    Q_ASSERT(_controller);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getOpenFileName(this, tr("Import a snippet"), documents, tr("Snippet (*.xml)"),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty() || !_controller)
        return;
    const QString uuid = SystemDocumentHandler::instance()->importSnippetFromXml(path, nullptr);
    // An empty uuid is the sign of failure; any other is looked up in the library, and selecting
    // that snippet loads it into the editor.
    if (uuid.isEmpty()) {
        ArbeloMessageBox::warning(this, tr("Failed to import snippet\nFile: %1").arg(path));
        return;
    }
    _controller->selectNewSnippet(uuid);
}

void SnippetsWidget::print()
{
    Q_ASSERT(_controller && _textEdit);
    Snippet* snippet = _controller ? _controller->currentSnippet() : nullptr;
    if (!snippet)
        return;
    // The print dialog lists the printers and printing into a PDF file.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setDocName(snippet->name());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("snippetPrintDialog"));
    // The dialog writes the user's choices into the printer, so printing has to wait until it is
    // accepted.
    if (dialog.exec() == QDialog::Accepted)
        _textEdit->printDocument(&printer);
}

void SnippetsWidget::printPreview()
{
    Q_ASSERT(_controller && _textEdit);
    Snippet* snippet = _controller ? _controller->currentSnippet() : nullptr;
    if (!snippet)
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setDocName(tr("Snippet %1").arg(snippet->name()));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("snippetPrintPreview"));
    // The dialog asks for pages when it opens and again after changes such as paper size or
    // orientation, so printDocument can run several times in one preview.
    const QMetaObject::Connection connection =
        connect(&dialog, &QPrintPreviewDialog::paintRequested, _textEdit, &TextEdit::printDocument);
    dialog.exec();
    disconnect(connection);
}
