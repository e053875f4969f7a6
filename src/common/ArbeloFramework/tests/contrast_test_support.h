#pragma once

// How well text reads in a picture: the contrast ratio (1 to 21) between the lightest and the
// darkest colour of an area, as that of text on its background (relative luminances, sRGB), for the
// window tests that check a label in both themes.
#include <QImage>
#include <QRect>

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

} // namespace ContrastTest
