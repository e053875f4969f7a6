#pragma once

// How well text reads in a picture: the contrast ratio (1 to 21) between the lightest and the
// darkest colour of an area, as that of text on its background (relative luminances, sRGB), and
// where the texts of a window are drawn, for the window tests that check labels in both themes.
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QRect>

#include <utility>

#include <algorithm>
#include <cmath>

namespace ContrastTest {

inline double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// Of two colours, as of text in one on a background of the other.
inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The area is in the picture's logical pixels (scaled by its device pixel ratio).
inline double contrast(const QImage& image, const QRect& area)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect scaled(QPoint(int(area.left() * ratio), int(area.top() * ratio)), area.size() * ratio);
    double lightest = -1, darkest = 2;
    for (int y = scaled.top(); y <= scaled.bottom(); ++y)
        for (int x = scaled.left(); x <= scaled.right(); ++x)
            if (image.rect().contains(x, y)) {
                const double l = luminance(image.pixel(x, y));
                lightest = std::max(lightest, l);
                darkest = std::min(darkest, l);
            }
    return lightest < 0 ? 0 : (lightest + 0.05) / (darkest + 0.05);
}

// Where a text item's letters are drawn, in scene coordinates: its painted text as the item aligns
// it within its paddings, with a pixel of its background around.
inline QRect inkArea(QQuickItem* text)
{
    const double left = text->property("leftPadding").toDouble();
    const double top = text->property("topPadding").toDouble();
    const double room = text->width() - left - text->property("rightPadding").toDouble();
    const double high = text->height() - top - text->property("bottomPadding").toDouble();
    const double w = std::min(room, text->property("contentWidth").toDouble());
    const double h = std::min(high, text->property("contentHeight").toDouble());
    const int horizontal = text->property("horizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    const double x = left + (horizontal & Qt::AlignRight ? room - w : horizontal & Qt::AlignHCenter ? (room - w) / 2 : 0);
    const double y = top + (vertical & Qt::AlignBottom ? high - h : vertical & Qt::AlignVCenter ? (high - h) / 2 : 0);
    return text->mapRectToScene(QRectF(x, y, w, h)).toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The texts a person reads under root: the text items shown (with some text, not faded out,
// enabled), each with its name (object name, or its text) and where its letters are drawn.
inline QList<std::pair<QString, QRect>> shownTexts(QQuickItem* root)
{
    QList<std::pair<QString, QRect>> texts;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item->isVisible() || item->opacity() < 0.9 || !item->isEnabled())
            continue;
        pending.append(item->childItems());
        if (!item->inherits("QQuickText") || item->property("text").toString().trimmed().isEmpty() || item->width() < 2
            || item->height() < 2)
            continue;
        texts.append({item->objectName().isEmpty() ? item->property("text").toString().left(30) : item->objectName(), inkArea(item)});
    }
    return texts;
}

} // namespace ContrastTest
