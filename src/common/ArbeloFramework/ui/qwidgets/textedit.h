#pragma once

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <QPair>
#include <QPointer>
#include <QRegularExpressionMatch>
#include <QStringList>
#include <QTextBlock>
#include <QTextEdit>

#include "ui/qwidgets/syntax/syntaxhighlighting.h"

class QPrinter;
class QPropertyAnimation;
class TextEditLineNumberArea;
class TextEditMiniMap;
class TextEditShadow;
class TextEditSyntaxHighlighter;
class TextEditVerticalScrollbar;

// The code editor: a plain text editor with syntax highlighting and themes, a line-number and
// folding margin, folding with markers after folded lines, brace highlights, zoom, an empty mode,
// printing (in the "Printing" theme), current-line and indentation-guide painting, top and bottom
// shadows, a mini-map, source-code editing keys (indentation, closing braces, comments) and a
// search with a live highlight of every occurrence. GUI thread only.
class TextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_TAB_WIDTH = 4;
    static constexpr int DEFAULT_MINIMAP_WIDTH = 140;
    static const QString DEFAULT_SYNTAXDEFINITION;
    static const QString DEFAULT_THEME;
    static const QString PRINT_THEME;
    static const QString CODE_FOLDING_DEFAULT_ELISION_LABEL;
    static const QString CODE_FOLDING_BLOCK_ELISION_LABEL;
    static const QString CODE_FOLDING_COMMENTS_ELISION_LABEL;
    static const QString TOOLTIP_ELISION_LABEL;

    static const QString COMMENT;

    // A search: the text (or regular expression) and its options; an empty text is no search.
    struct SearchQuery
    {
        QString text;
        bool caseSensitive = false;
        bool wholeWords = false;
        bool useRegularExpression = false;
    };

    explicit TextEdit(QWidget* parent = nullptr);
    ~TextEdit() override;

    QFont defaultFont() const { return _defaultFont; }
    void setdefaultFont(const QFont& font);
    QString theme() const { return _theme; }
    void settheme(const QString& name);
    QString syntaxDefinition() const { return _syntaxDefinition; }
    void setsyntaxDefinition(const QString& name);
    int tabWidth() const { return _tabWidth; }
    void settabWidth(int value);
    bool autoIndentation() const { return _autoIndentation; }
    void setautoIndentation(bool value);
    bool autoBraces() const { return _autoBraces; }
    void setautoBraces(bool value);
    bool matchBraces() const { return _matchBraces; }
    void setmatchBraces(bool value);
    bool highlightCurrentLine() const { return _highlightCurrentLine; }
    void sethighlightCurrentLine(bool value);
    bool showWhitespaces() const { return _showWhitespaces; }
    void setshowWhitespaces(bool value);
    bool showIndentationGuides() const { return _showIndentationGuides; }
    void setshowIndentationGuides(bool value);
    bool showMiniMap() const { return _showMiniMap; }
    void setshowMiniMap(bool value);
    int miniMapWidth() const { return _miniMapWidth; }
    void setminiMapWidth(int value);
    bool emptyMode() const { return _emptyMode; }
    void setemptyMode(bool value);
    TextEditSyntaxHighlighter* syntaxHighlighter() const { return _syntaxHighlighter; }
    bool showTopShadow() const { return _showTopShadow; }
    void setshowTopShadow(bool value);
    int topShadowHeight() const { return _topShadowHeight; }
    void settopShadowHeight(int value);
    QColor topShadowColor() const { return _topShadowColor; }
    void settopShadowColor(const QColor& value);
    bool showBottomShadow() const { return _showBottomShadow; }
    void setshowBottomShadow(bool value);
    int bottomShadowHeight() const { return _bottomShadowHeight; }
    void setbottomShadowHeight(int value);
    QColor bottomShadowColor() const { return _bottomShadowColor; }
    void setbottomShadowColor(const QColor& value);

    // Names of every theme (translated, sorted ignoring case), and the preferred ones first.
    static QStringList themes();
    static QStringList preferredThemes();

    int lineNumberAreaWidth() const;
    int firstVisibleBlockNumber() const;
    int firstVisibleLineNumber() const;
    void setfirstVisibleLineNumber(int line);
    void centerViewOnLineNumber(int line);
    void selectLineNumber(int line);
    void updateScrollBars();
    void doWheelEvent(QWheelEvent* event);
    void foldBlock(QTextBlock block);
    void unfoldBlock(QTextBlock block);

    // The next (previous when backward) occurrence from the cursor, selected; null when none. The
    // match of a regular expression against the found text goes to match when given.
    QTextCursor searchText(const SearchQuery& query, const QTextCursor& cursor, bool allowMatchAtCursor,
                           bool backward, QRegularExpressionMatch* match = nullptr) const;
    // Highlights every occurrence of the query, following each edit, until cleared.
    void setLiveSearch(const SearchQuery& query);
    void clearLiveSearch();
    SearchQuery liveSearchQuery() const { return _liveSearchQuery; }
    QList<QTextEdit::ExtraSelection> liveSearchSelections() const { return _liveSearchSelections; }

    TextEditLineNumberArea* lineNumberArea() const { return _lineNumberArea; }
    TextEditMiniMap* miniMap() const { return _miniMap; }
    TextEditShadow* topShadow() const { return _topShadow; }
    TextEditShadow* bottomShadow() const { return _bottomShadow; }
    QList<QTextEdit::ExtraSelection> braceSelections() const { return _braceSelections; }
    // The marker drawn after a folded line (empty when the block shows none).
    QRect foldedBlockMarkerRect(const QTextBlock& block) const;
    QString foldedBlockMarkerLabel(const QTextBlock& block) const;
    QTextBlock hoveredFoldedBlock() const { return _hoveredFoldedBlock; }
    QString hoverToolTip() const { return _hoverToolTip; }

public Q_SLOTS:
    void toggleComment();
    void indentSelection();
    void outdentSelection();
    void foldAll();
    void unfoldAll();
    void zoomIn(float range = 1);
    void zoomOut(float range = 1);
    void resetZoom();
    void printDocument(QPrinter* printer);

Q_SIGNALS:
    void defaultFontChanged();
    void themeChanged();
    void syntaxDefinitionChanged();
    void tabWidthChanged();
    void autoIndentationChanged();
    void autoBracesChanged();
    void matchBracesChanged();
    void highlightCurrentLineChanged();
    void showWhitespacesChanged();
    void showIndentationGuidesChanged();
    void showMiniMapChanged();
    void miniMapWidthChanged();
    void emptyModeChanged();
    void syntaxHighlighterChanged();
    void showTopShadowChanged();
    void topShadowHeightChanged();
    void topShadowColorChanged();
    void showBottomShadowChanged();
    void bottomShadowHeightChanged();
    void bottomShadowColorChanged();
    void focusOut();
    void focusIn();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

protected Q_SLOTS:
    void _updateCursor();
    void _onBlockCountChanged();
    void _onUpdateRequest(const QRect& rect, int dy);
    void _onSelectionChanged();
    void _updateLiveSearch();

private Q_SLOTS:
    // One per property; only the highlighter is an object that can be destroyed.
    void _ondefaultFontDestroyed(QObject*) {}
    void _onthemeDestroyed(QObject*) {}
    void _onsyntaxDefinitionDestroyed(QObject*) {}
    void _ontabWidthDestroyed(QObject*) {}
    void _onautoIndentationDestroyed(QObject*) {}
    void _onautoBracesDestroyed(QObject*) {}
    void _onmatchBracesDestroyed(QObject*) {}
    void _onhighlightCurrentLineDestroyed(QObject*) {}
    void _onshowWhitespacesDestroyed(QObject*) {}
    void _onshowIndentationGuidesDestroyed(QObject*) {}
    void _onshowMiniMapDestroyed(QObject*) {}
    void _onminiMapWidthDestroyed(QObject*) {}
    void _onemptyModeDestroyed(QObject*) {}
    void _onsyntaxHighlighterDestroyed(QObject*);
    void _onshowTopShadowDestroyed(QObject*) {}
    void _ontopShadowHeightDestroyed(QObject*) {}
    void _ontopShadowColorDestroyed(QObject*) {}
    void _onshowBottomShadowDestroyed(QObject*) {}
    void _onbottomShadowHeightDestroyed(QObject*) {}
    void _onbottomShadowColorDestroyed(QObject*) {}

private:
    friend class TextEditLineNumberArea;

    void _updateMargins();
    void _updateTextMetrics();
    void _updateTabStops();
    void _updateMiniMapHandle();
    void _updateExtraSelections();
    void _updateExtraSelectionColors();
    QChar _charUnderCursor(int offset = 0) const;
    // First and last block of the selection's lines (the last one may stop before a selection
    // ending at the start of a line).
    QPair<QTextBlock, QTextBlock> _selectedLines(bool stopBeforeEmptyEnd) const;
    void _shiftIndentation(const QTextBlock& first, const QTextBlock& last, int levels);
    void _replaceIndentation(QTextCursor& cursor, const QTextBlock& block, int width);
    void _relayout();
    void _zoomBy(double step);

    SyntaxHighlighting::Repository* _repository;
    TextEditLineNumberArea* _lineNumberArea = nullptr;
    TextEditMiniMap* _miniMap = nullptr;
    TextEditVerticalScrollbar* _verticalScrollbar = nullptr;
    QPropertyAnimation* _verticalScrollAnimation = nullptr;
    TextEditShadow* _topShadow = nullptr;
    TextEditShadow* _bottomShadow = nullptr;
    TextEditSyntaxHighlighter* _syntaxHighlighter = nullptr;
    QList<QMetaObject::Connection> _connections;

    QFont _defaultFont;
    QString _theme;
    QString _syntaxDefinition;
    int _tabWidth = DEFAULT_TAB_WIDTH;
    bool _autoIndentation = true;
    bool _autoBraces = true;
    bool _matchBraces = true;
    bool _highlightCurrentLine = false;
    bool _showWhitespaces = false;
    bool _showIndentationGuides = false;
    bool _showMiniMap = true;
    int _miniMapWidth = DEFAULT_MINIMAP_WIDTH;
    bool _emptyMode = false;
    bool _showTopShadow = true;
    int _topShadowHeight = 6;
    QColor _topShadowColor = QColor(0, 0, 0, 128);
    bool _showBottomShadow = true;
    int _bottomShadowHeight = 6;
    QColor _bottomShadowColor = QColor(0, 0, 0, 128);

    int _foldingIconSize = 0;
    QTextBlock _hoveredFoldedBlock;
    QString _hoverToolTip;
    QList<QTextEdit::ExtraSelection> _braceSelections;
    SearchQuery _liveSearchQuery;
    QList<QTextEdit::ExtraSelection> _liveSearchSelections;
    QColor _indentationGuideColor;
    QColor _foldedBlockMarkerColor;
    QColor _currentLineColor;
    QColor _matchingBracesColor;
    QColor _mismatchingBracesColor;
    QColor _searchHighlightColor;
};

// A shadow over the top or the bottom edge of the editor: a vertical gradient from the colour to
// transparent (towards the text).
class TextEditShadow : public QWidget
{
    Q_OBJECT

public:
    TextEditShadow(bool top, QWidget* parent);
    QColor color() const { return _color; }
    void setcolor(const QColor& color);

Q_SIGNALS:
    void colorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    // The colour is a value: nothing to forget.
    void _oncolorDestroyed(QObject*) {}

private:
    const bool _top;
    QColor _color = QColor(0, 0, 0, 128);
};
