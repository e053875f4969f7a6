#include "ui/qwidgets/texteditminimap.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/qwidgets/textedit.h"

TextEditMiniMap::TextEditMiniMap(TextEdit* editor)
    : QWidget(editor)
    , _editor(editor)
    , _scrollbar(new TextEditMiniMapPseudoScrollbar(this))
{
    _scrollbar->hide();
}

void TextEditMiniMap::setTheme(const SyntaxHighlighting::Theme& theme)
{
    _background = QColor::fromRgba(theme.editorColor(SyntaxHighlighting::Theme::BackgroundColor));
    update();
}

void TextEditMiniMap::updateSelection(bool, int, int)
{
    update();
}

void TextEditMiniMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), _background.isValid() ? _background : palette().base().color());
}

TextEditShadow::TextEditShadow(bool top, QWidget* parent)
    : QWidget(parent)
    , _top(top)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextEditShadow::setcolor(const QColor& color)
{
    if (color == _color)
        return;
    _color = color;
    update();
}

void TextEditShadow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, _top ? 0 : height(), 0, _top ? height() : 0);
    QColor transparent = _color;
    transparent.setAlpha(0);
    gradient.setColorAt(0, _color);
    gradient.setColorAt(1, transparent);
    painter.fillRect(rect(), gradient);
}
