/*
 * Scales the alpha of a colour for QML, with short cuts for factors near one and near zero.
 */
#include "SketchUtils.h"

#include <cmath>

SketchUtils::SketchUtils(QObject* parent) : QObject(parent) {}

SketchUtils::~SketchUtils() = default;

QObject* SketchUtils::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return new SketchUtils();
}

QColor SketchUtils::multiplyAlpha(const QColor& color, float value) const
{
    float v = value;
    if (std::isnan(v) || v < 0.0f)
        v = 0.0f;
    else if (v > 1.0f)
        v = 1.0f;
    // Relative tolerance: 0.999995 gives about 0.5 <= 0.999995, so the colour comes back
    // unchanged.
    if (std::abs(v - 1.0f) * 100000.0f <= v)
        return color;
    QColor result(color);
    result.setAlphaF(v <= 0.00001f ? 0.0f : v * color.alphaF());
    return result;
}
