// The snippet editor: the centre of the snippets view of the library window. A QML header (name
// field, save button) over the code editor and its find/replace bar, a status bar with the
// cursor's place and the stored code's syntax error, and menus to create, import, export, save,
// print and set the editor up. Saving is explicit ("Save & Apply", the header's button) or
// implicit (the editor losing focus).
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class FindReplaceBar;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QStatusBar;
class QVBoxLayout;
class Snippet;
class Snippets;
class TextEdit;

extern const QString SNIPPETWIDGET_MENUBAR_NAME;
extern const QString SNIPPETWIDGET_HEADER_NAME;
extern const QString SNIPPETWIDGET_CONTENT_NAME;
extern const QString SNIPPETWIDGET_FINDREPLAEBAR_NAME;
extern const QString SNIPPETWIDGET_STATUSBAR_NAME;
extern const QString SNIPPETWIDGET_SYNTAX_DEFINITION;
extern const QString SETTINGS_GROUP_SNIPPETS;
extern const QString SETTINGS_KEY_AUTOINDENTATION;
extern const QString SETTINGS_KEY_AUTOBRACES;
extern const QString SETTINGS_KEY_THEME;
extern const QString DEFAULT_VALUE_THEME;
extern const QString SETTINGS_KEY_HIGHLIGHT_CURRENT_LINE;
extern const QString SETTINGS_KEY_MATCH_BRACES;
extern const QString SETTINGS_KEY_SHOW_WHITESPACES;
extern const QString SETTINGS_KEY_SHOW_INDENTATION_GUIDES;
extern const QString SETTINGS_KEY_SHOW_MINIMAP;

// The layout of the editor window.
class Ui_SnippetsWidget
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QMenuBar* menuBar = nullptr;
    QWidget* header = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    TextEdit* content = nullptr;
    FindReplaceBar* findReplaceBar = nullptr;
    QStatusBar* statusBar = nullptr;

    void setupUi(QWidget* window);
    void retranslateUi(QWidget* window);
};

class SnippetsWidget : public QWidget
{
    Q_OBJECT

public:
    SnippetsWidget(Snippets* controller, QWidget* parent = nullptr);
    ~SnippetsWidget() override;

    Snippets* controller() const { return _controller; }
    TextEdit* textEdit() const { return _textEdit; }
    FindReplaceBar* findReplaceBar() const { return _findReplaceBar; }
    QLabel* positionLabel() const { return _positionLabel; }
    // The syntax error of the stored code, "Line N: error" (hidden while the code is sound).
    void updatePositionLabel(int line, int column);

public Q_SLOTS:
    void createNewSnippet();
    void exportSnippet(Snippet* snippet);
    void importSnippet();
    void saveCurrentSnippet() { _onSaveCurrentSnippet(); }
    void exportCurrentSnippet();
    void print();
    void printPreview();

Q_SIGNALS:
    void controllerChanged();

protected Q_SLOTS:
    void _onCurrentSnippetChanged();
    void _onCurrentSnippetCodeChanged();
    void _onAskConfirmationToDeleteSnippet(Snippet* snippet);
    void _onSelectLine(int lineNumber);
    void _onSaveCurrentSnippet();
    void _onTextEditFocusOut() { _onSaveCurrentSnippet(); }
    void _onTextEditCursorPositionChanged();
    void _onTextEditDocumentContentChanged();

private:
    void _buildHeader();
    void _buildMenus();
    void _buildThemeMenu(QMenu* menu);
    QAction* _addToggle(QMenu* menu, const QString& text, const QString& key, bool defaultValue,
                        void (SnippetsWidget::*apply)(bool));
    void _setModified(bool value);
    void _showFeedback(const QString& text);

    void _applyAutoIndentation(bool value);
    void _applyAutoBraces(bool value);
    void _applyHighlightCurrentLine(bool value);
    void _applyMatchBraces(bool value);
    void _applyShowWhitespaces(bool value);
    void _applyShowIndentationGuides(bool value);
    void _applyShowMiniMap(bool value);

    bool _getValueFromSettings(const QString& key, bool defaultValue) const;
    QString _getValueFromSettings(const QString& key, const QString& defaultValue) const;
    void _saveValueInSettings(const QString& key, bool value);
    void _saveValueInSettings(const QString& key, const QString& value);

    QPointer<Snippets> _controller;
    Ui_SnippetsWidget* _ui;
    QList<QAction*> _snippetActions;
    QList<QAction*> _editingActions;
    FindReplaceBar* _findReplaceBar = nullptr;
    TextEdit* _textEdit = nullptr;
    QLabel* _positionLabel = nullptr;
    QList<QMetaObject::Connection> _connections;
};
