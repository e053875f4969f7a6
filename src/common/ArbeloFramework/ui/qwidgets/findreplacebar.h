#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRegularExpressionMatch>
#include <QTextCursor>
#include <QWidget>

#include "ui/qwidgets/textedit.h"

class FindReplaceBarLabel : public QLabel
{
    Q_OBJECT

public:
    FindReplaceBarLabel(const QString& text, QWidget* parent);
};

class FindReplaceBarComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit FindReplaceBarComboBox(QWidget* parent);
};

class FindReplaceBarCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    FindReplaceBarCheckBox(const QString& text, QWidget* parent);
};

class FindReplaceBarPushButton : public QPushButton
{
    Q_OBJECT

public:
    FindReplaceBarPushButton(const QString& text, QWidget* parent);
};

// The code editor's find and replace panel: a find and a replace field that remember their texts
// (newest first), case, whole-word and regular-expression options, and Find Next, Find Previous,
// Replace, Replace All, Replace In Selection and Close. Typing highlights every occurrence in the
// editor; the searches wrap around the document; replacing all is one undo step; with regular
// expressions a backslash and a group number in the replacement insert that group of the match.
class FindReplaceBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindReplaceBar(QWidget* parent = nullptr);

    TextEdit* textEdit() const { return _textEdit; }
    void settextEdit(TextEdit* textEdit);

    void open();
    void init();
    void close();
    void clear();
    QSize sizeHint() const override;

    // The replacement with each backslash and group number (one or two digits) replaced by that
    // group of the match; any other backslash stays as written.
    static QString _replaceWithRegexMatch(const QString& replacement, const QRegularExpressionMatch& match);

    FindReplaceBarComboBox* findField() const { return _findCombobox; }
    FindReplaceBarComboBox* replaceField() const { return _replaceCombobox; }
    FindReplaceBarCheckBox* caseSensitiveOption() const { return _caseSensitiveCheckbox; }
    FindReplaceBarCheckBox* wholeWordOption() const { return _wholeWordCheckbox; }
    FindReplaceBarCheckBox* regexOption() const { return _regexCheckbox; }
    FindReplaceBarPushButton* findNextButton() const { return _findButtons.at(0); }
    FindReplaceBarPushButton* findPreviousButton() const { return _findButtons.at(1); }
    FindReplaceBarPushButton* replaceButton() const { return _replaceButtons.at(0); }
    FindReplaceBarPushButton* replaceAllButton() const { return _replaceButtons.at(1); }
    FindReplaceBarPushButton* replaceInSelectionButton() const { return _replaceInSelectionButton; }
    FindReplaceBarPushButton* closeButton() const { return _closeButton; }

Q_SIGNALS:
    void textEditChanged();
    void noReplaceMatch(bool inSelection);
    void replacedMatches(int number);
    void opened();
    void closed();

public Q_SLOTS:
    void updateActions();

protected:
    void hideEvent(QHideEvent* event) override;

private Q_SLOTS:
    void _ontextEditDestroyed(QObject*);
    void _findPrevious();
    void _findNext();
    void _replaceCurrent();
    void _replaceAll();
    void _replaceInSelection();
    void _updateButtons();
    void _updateSearchQuery();

private:
    void _saveFindAndReplace(bool saveReplace);
    QTextCursor _searchItem(bool backward);
    void _replaceAllMatches(bool inSelection);
    QString _replacement() const;

    TextEdit* _textEdit = nullptr;
    TextEdit::SearchQuery _searchQuery;
    QTextCursor _lastMatchCursor;
    QRegularExpressionMatch _lastRegexMatch;
    FindReplaceBarComboBox* _findCombobox;
    FindReplaceBarComboBox* _replaceCombobox;
    FindReplaceBarCheckBox* _caseSensitiveCheckbox;
    FindReplaceBarCheckBox* _wholeWordCheckbox;
    FindReplaceBarCheckBox* _regexCheckbox;
    FindReplaceBarPushButton* _replaceInSelectionButton;
    FindReplaceBarPushButton* _closeButton;
    QList<FindReplaceBarPushButton*> _findButtons;
    QList<FindReplaceBarPushButton*> _replaceButtons;
};
