#pragma once

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QWidget>

#include "ui/qwidgets/syntax/syntaxhighlighting.h"

class TextEdit;
class TextEditMiniMapPseudoScrollbar;
class TextEditSyntaxHighlighter;

// The editor's vertical scroll bar: every change of its range and value moves the mini-map's
// handle too.
class TextEditVerticalScrollbar : public QScrollBar
{
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;
    TextEditMiniMapPseudoScrollbar* minimapScrollbar() const { return _minimapScrollbar; }
    void setminimapScrollbar(TextEditMiniMapPseudoScrollbar* scrollbar);

Q_SIGNALS:
    void minimapScrollbarChanged();

protected:
    void sliderChange(SliderChange change) override;

private Q_SLOTS:
    void _onminimapScrollbarDestroyed(QObject*);

private:
    TextEditMiniMapPseudoScrollbar* _minimapScrollbar = nullptr;
};

// The mini-map's handle layer: a translucent handle over the lines the editor shows. Dragging the
// handle moves the editor's real scroll bar, whose range and value place the handle.
class TextEditMiniMapPseudoScrollbar : public QWidget
{
    Q_OBJECT

public:
    explicit TextEditMiniMapPseudoScrollbar(QWidget* parent);

    int minimum() const { return _minimum; }
    int maximum() const { return _maximum; }
    int value() const { return _value; }
    void setRange(int min, int max);
    void setvalue(int value);
    QColor handleDefaultColor() const { return _handleDefaultColor; }
    QColor handleHoveredColor() const { return _handleHoveredColor; }
    QColor handlePressedColor() const { return _handlePressedColor; }
    int handlePosition() const { return _handlePosition; }
    int handleHeight() const { return _handleHeight; }
    void sethandleHeight(int height);
    int handleLeftMargin() const { return _handleLeftMargin; }
    void sethandleLeftMargin(int margin);
    QScrollBar* realScrollbar() const { return _realScrollbar; }
    void setrealScrollbar(QScrollBar* scrollbar);
    void useDarkTheme();
    void useLightTheme();
    QWidget* handle() const { return _handle; }

Q_SIGNALS:
    void minimumChanged();
    void maximumChanged();
    void valueChanged();
    void handleDefaultColorChanged();
    void handleHoveredColorChanged();
    void handlePressedColorChanged();
    void handlePositionChanged();
    void handleHeightChanged();
    void handleLeftMarginChanged();
    void realScrollbarChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    // One per attribute; only the real scroll bar is an object that can be destroyed.
    void _onminimumDestroyed(QObject*) {}
    void _onmaximumDestroyed(QObject*) {}
    void _onvalueDestroyed(QObject*) {}
    void _onhandleDefaultColorDestroyed(QObject*) {}
    void _onhandleHoveredColorDestroyed(QObject*) {}
    void _onhandlePressedColorDestroyed(QObject*) {}
    void _onhandlePositionDestroyed(QObject*) {}
    void _onhandleHeightDestroyed(QObject*) {}
    void _onhandleLeftMarginDestroyed(QObject*) {}
    void _onrealScrollbarDestroyed(QObject*);

private:
    int _track() const { return height() - _handleHeight; }
    void _placeHandle();
    void _recolor();

    int _minimum = 0;
    int _maximum = 100;
    int _value = 0;
    QColor _handleDefaultColor;
    QColor _handleHoveredColor;
    QColor _handlePressedColor;
    int _handlePosition = 0;
    int _handleHeight = 0;
    int _handleLeftMargin = 0;
    QScrollBar* _realScrollbar = nullptr;
    QWidget* _handle;
    bool _hovered = false;
    bool _pressed = false;
    int _pressOffset = 0;
};

// The overview at the editor's right: the whole script in a tiny font with the same syntax
// colours, the editor's selection and the handle over the lines the editor shows. It keeps its own
// copy of the text, mirrored change by change from the editor's document, highlighted by a
// highlighter of its own and folded line by line like the editor. A click scrolls the editor to
// the clicked line.
class TextEditMiniMap : public QWidget
{
    Q_OBJECT

public:
    explicit TextEditMiniMap(TextEdit* textEdit);
    ~TextEditMiniMap() override;

    int separatorWidth() const { return _separatorWidth; }
    void setseparatorWidth(int width);
    QColor backgroundColor() const { return _backgroundColor; }
    void setbackgroundColor(const QColor& color);
    QColor separatorColor() const { return _separatorColor; }
    void setseparatorColor(const QColor& color);
    QColor selectionColor() const { return _selectionColor; }
    void setselectionColor(const QColor& color);
    QFont defaultFont() const { return _defaultFont; }
    void setdefaultFont(const QFont& font);
    int tabWidth() const { return _tabWidth; }
    void settabWidth(int width);
    TextEditMiniMapPseudoScrollbar* scrollbar() const { return _scrollbar; }
    QTextDocument* document() const { return _document; }
    TextEditSyntaxHighlighter* syntaxHighlighter() const { return _syntaxHighlighter; }

    void setTheme(const SyntaxHighlighting::Theme& theme);
    void setDefinition(const SyntaxHighlighting::Definition& definition);
    void setrealScrollbar(QScrollBar* scrollbar);
    void updateSelection(bool hasSelection, int start, int end);
    void adjustScrollbarHandleHeight(double visibleLines);
    void foldBlockAtLine(int line);
    void unfoldBlockAtLine(int line);
    void foldAll();
    void unfoldAll();

    // Copies a new text of the editor now (it otherwise follows shortly after the editor shows it).
    void syncText();

    // The laid-out height of the copy, the distance the overview is drawn scrolled by, and the
    // height of one line of it.
    int documentHeight() const { return _documentHeight; }
    double scrollOffset() const { return _scrollOffset; }
    double lineHeight() const;
    // The top of the block in the overview (before scrolling).
    double blockTop(const QTextBlock& block) const;

Q_SIGNALS:
    void separatorWidthChanged();
    void backgroundColorChanged();
    void separatorColorChanged();
    void selectionColorChanged();
    void defaultFontChanged();
    void tabWidthChanged();
    void scrollbarChanged();
    void documentChanged();
    void syntaxHighlighterChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

protected Q_SLOTS:
    void _onDocumentContentsChanged(int position, int charsRemoved, int charsAdded);
    void _onDocumentSizeChanged(const QSizeF& size);

private Q_SLOTS:
    void _onOwnContentsChanged(int position, int charsRemoved, int charsAdded);
    // One per attribute; the values are no objects that could be destroyed.
    void _onseparatorWidthDestroyed(QObject*) {}
    void _onbackgroundColorDestroyed(QObject*) {}
    void _onseparatorColorDestroyed(QObject*) {}
    void _onselectionColorDestroyed(QObject*) {}
    void _ondefaultFontDestroyed(QObject*) {}
    void _ontabWidthDestroyed(QObject*) {}
    void _onscrollbarDestroyed(QObject*);
    void _ondocumentDestroyed(QObject*);
    void _onsyntaxHighlighterDestroyed(QObject*);

private:
    void _resizeScrollbar();
    void _afterFolding();
    void _foldOrUnfoldBlockAtLine(int line, bool fold);
    double _computeScrollOffset() const;

    QPointer<TextEdit> _textEdit;
    int _separatorWidth = 1;
    QColor _backgroundColor;
    QColor _separatorColor;
    QColor _selectionColor;
    QColor _textColor;
    QFont _defaultFont;
    int _tabWidth = 0;
    TextEditMiniMapPseudoScrollbar* _scrollbar = nullptr;
    QTextDocument* _document = nullptr;
    TextEditSyntaxHighlighter* _syntaxHighlighter = nullptr;
    int _documentHeight = 0;
    int _blockCount = 1;
    bool _copyPending = false;
    double _scrollOffset = 0;
    QList<QAbstractTextDocumentLayout::Selection> _selections;
};
