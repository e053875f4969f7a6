#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include "ui/qwidgets/syntax/syntaxhighlighting.h"

class TextEdit;
class TextEditMiniMapPseudoScrollbar;

// The editor's vertical scroll bar, linked with the mini-map's pseudo scroll bar.
class TextEditVerticalScrollbar : public QScrollBar
{
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;
    TextEditMiniMapPseudoScrollbar* minimapScrollbar() const { return _minimapScrollbar; }
    void setminimapScrollbar(TextEditMiniMapPseudoScrollbar* scrollbar) { _minimapScrollbar = scrollbar; }

private:
    QPointer<TextEditMiniMapPseudoScrollbar> _minimapScrollbar;
};

// The mini-map's handle over the part of the text the editor shows.
class TextEditMiniMapPseudoScrollbar : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    QScrollBar* realScrollbar() const { return _realScrollbar; }
    void setrealScrollbar(QScrollBar* scrollbar) { _realScrollbar = scrollbar; }

private:
    QPointer<QScrollBar> _realScrollbar;
};

// The mini-map at the editor's right: for now the strip it takes, in the theme's background, with
// the calls the editor makes on it.
class TextEditMiniMap : public QWidget
{
    Q_OBJECT

public:
    explicit TextEditMiniMap(TextEdit* editor);

    void setTheme(const SyntaxHighlighting::Theme& theme);
    QFont defaultFont() const { return _defaultFont; }
    void setdefaultFont(const QFont& font) { _defaultFont = font; }
    void setDefinition(const SyntaxHighlighting::Definition& definition) { _definition = definition; }
    SyntaxHighlighting::Definition definition() const { return _definition; }
    void adjustScrollbarHandleHeight(double visibleLines) { _visibleLines = visibleLines; }
    double visibleLines() const { return _visibleLines; }
    void updateSelection(bool hasSelection, int start, int end);
    void foldBlockAtLine(int) {}
    void unfoldBlockAtLine(int) {}
    void foldAll() {}
    void unfoldAll() {}
    TextEditMiniMapPseudoScrollbar* scrollbar() const { return _scrollbar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextEdit* _editor;
    TextEditMiniMapPseudoScrollbar* _scrollbar;
    QFont _defaultFont;
    SyntaxHighlighting::Definition _definition;
    QColor _background;
    double _visibleLines = 0;
};

// A shadow over the top or the bottom edge of the editor: a gradient from the colour to nothing.
class TextEditShadow : public QWidget
{
    Q_OBJECT

public:
    TextEditShadow(bool top, QWidget* parent);
    QColor color() const { return _color; }
    void setcolor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool _top;
    QColor _color = QColor(0, 0, 0, 128);
};
