/*
 * Keeps a leaf's content scale inside its bounds and, in a ratio-keeping corner drag, resizes the
 * leaf and zooms its content together. Such a drag runs as _startResize, then _resize for the
 * steps, then _finishResize: the start records size, scale and limits, the steps compute from that
 * record, and the finish puts the limits back. Scales from setters, drags and restored data go
 * through _clampedContentScale before they are stored.
 */
#include "document/system/systemviewbaseleafinstance.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double SMALLEST_CONTENT_SCALE = 0.01;

bool isCorner(QQuickItem::TransformOrigin origin)
{
    return origin == QQuickItem::TopLeft || origin == QQuickItem::TopRight || origin == QQuickItem::BottomLeft
           || origin == QQuickItem::BottomRight;
}
} // namespace

SystemViewBaseLeafInstance::SystemViewBaseLeafInstance(const QString& uuid, QObject* parent)
    : SystemViewBaseInstance(uuid, parent)
    , _maximumContentScale(std::numeric_limits<double>::quiet_NaN())
{
}

// A NaN bound means no bound. The maximum is applied last, so it wins when the two cross, which
// lowering the maximum can cause: with minimum 1 and maximum 0.5, a scale of 0.8 goes to 1 and
// then to 0.5.
double SystemViewBaseLeafInstance::_clampedContentScale(double scale) const
{
    if (!std::isnan(_minimumContentScale) && _minimumContentScale > scale)
        scale = _minimumContentScale;
    if (!std::isnan(_maximumContentScale) && _maximumContentScale < scale)
        scale = _maximumContentScale;
    return scale;
}

double SystemViewBaseLeafInstance::_getValidContentScale(double scale) const
{
    return _clampedContentScale(std::max(scale, SMALLEST_CONTENT_SCALE));
}

// NaN counts as a request for 1. With the initial minimum of 1, a request for 0.5 is stored as 1.
void SystemViewBaseLeafInstance::setcontentScale(double scale)
{
    const double value = std::isnan(scale) ? 1.0 : std::max(scale, SMALLEST_CONTENT_SCALE);
    if (fuzzyEqual(value, _contentScale))
        return;
    _contentScale = _clampedContentScale(value);
    Q_EMIT contentScaleChanged();
}

// Pulls the stored scale back into bounds after one of them moved. The bound setters store the new
// value first, because the clamp reads the fields.
bool SystemViewBaseLeafInstance::_checkContentSccale()
{
    const double clamped = _getValidContentScale(_contentScale);
    if (fuzzyEqual(clamped, _contentScale))
        return false;
    _contentScale = clamped;
    Q_EMIT contentScaleChanged();
    return true;
}

void SystemViewBaseLeafInstance::setminimumContentScale(double value)
{
    if (!std::isnan(value)) {
        value = std::max(value, SMALLEST_CONTENT_SCALE);
        // A minimum above the maximum gives way to it: with maximum 2, asking for 3 stores 2.
        if (!std::isnan(_maximumContentScale) && !(_maximumContentScale > value))
            value = _maximumContentScale;
    }
    if (fuzzyEqual(value, _minimumContentScale) || (std::isnan(value) && std::isnan(_minimumContentScale)))
        return;
    _minimumContentScale = value;
    Q_EMIT minimumContentScaleChanged();
    _checkContentSccale();
}

void SystemViewBaseLeafInstance::setmaximumContentScale(double value)
{
    if (!std::isnan(value))
        value = std::max(value, SMALLEST_CONTENT_SCALE);
    if (fuzzyEqual(value, _maximumContentScale) || (std::isnan(value) && std::isnan(_maximumContentScale)))
        return;
    _maximumContentScale = value;
    Q_EMIT maximumContentScaleChanged();
    _checkContentSccale();
}

void SystemViewBaseLeafInstance::setcornerResizingPreservesAspectRatio(bool value)
{
    if (value == _cornerResizingPreservesAspectRatio)
        return;
    _cornerResizingPreservesAspectRatio = value;
    Q_EMIT cornerResizingPreservesAspectRatioChanged();
}

QSizeF SystemViewBaseLeafInstance::_fixSizeToPreserveAspectRatio(double width, double height, double aspectRatio,
                                                                 bool enlarge)
{
    Q_ASSERT(aspectRatio > 0);
    if (std::isnan(width) || std::isnan(height) || qFuzzyIsNull(height) || !(aspectRatio > 0))
        return {width, height};
    const double ratio = width / height;
    // Which side is kept depends on the direction. For 200 by 100 and a ratio of 1.5, enlarging
    // keeps the width and gives 200 by 133.3, while shrinking keeps the height and gives 150 by
    // 100.
    const bool byHeight = enlarge ? ratio < aspectRatio : aspectRatio < ratio;
    return byHeight ? QSizeF(aspectRatio * height, height) : QSizeF(width, width / aspectRatio);
}

bool SystemViewBaseLeafInstance::_keepsRatioAt(QQuickItem::TransformOrigin origin) const
{
    return isCorner(origin) && _cornerResizingPreservesAspectRatio;
}

void SystemViewBaseLeafInstance::_startResize(QQuickItem::TransformOrigin origin)
{
    _preservesAspectRatio = false;
    if (!_keepsRatioAt(origin))
        return;
    // Saved before the ratio test below can return, because _finishResize restores these limits
    // even for a leaf that resizes freely.
    _sizeAtResizeStart = size();
    _savedMinimumSize = minimumSize();
    _savedMaximumSize = maximumSize();
    _contentScaleAtResizeStart = _contentScale;
    // A leaf without a positive ratio (no height, no width) resizes freely.
    if (qFuzzyIsNull(height()) || !(width() / height() > 0))
        return;
    _preservesAspectRatio = true;
    const double ratio = width() / height();
    _aspectRatioAtResizeStart = ratio;

    double minimumWidth = this->minimumWidth();
    double minimumHeight = this->minimumHeight();
    // Raises the minimum to the leaf's ratio: with ratio 2, a minimum of 100 by 80 becomes 160 by
    // 80.
    if (!std::isnan(minimumWidth) && !std::isnan(minimumHeight) && !qFuzzyIsNull(minimumHeight)) {
        const QSizeF enlarged = _fixSizeToPreserveAspectRatio(minimumWidth, minimumHeight, ratio, true);
        minimumWidth = enlarged.width();
        minimumHeight = enlarged.height();
    }
    setminimumSize(minimumWidth, minimumHeight);

    if (qFuzzyIsNull(_contentScaleAtResizeStart) || std::isnan(_maximumContentScale))
        return;
    // The size limit is where the content would reach its maximum scale: 200 by 100 at scale 1
    // with maximum 3 gives 600 by 300.
    double maximumWidth = width() * _maximumContentScale / _contentScaleAtResizeStart;
    double maximumHeight = height() * _maximumContentScale / _contentScaleAtResizeStart;
    if (!std::isnan(maximumWidth) && !std::isnan(maximumHeight) && !qFuzzyIsNull(maximumHeight)) {
        const QSizeF fitted = _fixSizeToPreserveAspectRatio(maximumWidth, maximumHeight, ratio, false);
        maximumWidth = fitted.width();
        maximumHeight = fitted.height();
    }
    setmaximumSize(maximumWidth, maximumHeight);
}

void SystemViewBaseLeafInstance::_resize(QQuickItem::TransformOrigin origin, double x, double y, double width,
                                         double height)
{
    if (!_keepsRatioAt(origin)) {
        _setGeometry(x, y, width, height);
        return;
    }
    QSizeF kept(width, height);
    // The result fits inside the asked rectangle. From 200 by 100, a request for 300 by 120 gives
    // 240 by 120, and a top-left drag then moves x by the 60 left over.
    if (_preservesAspectRatio && !std::isnan(width) && !std::isnan(height) && !qFuzzyIsNull(height))
        kept = _fixSizeToPreserveAspectRatio(width, height, _aspectRatioAtResizeStart, false);
    // The opposite corner stays where it is.
    if (origin == QQuickItem::TopLeft || origin == QQuickItem::BottomLeft)
        x += width - kept.width();
    if (origin == QQuickItem::TopLeft || origin == QQuickItem::TopRight)
        y += height - kept.height();
    _setGeometry(x, y, kept.width(), kept.height());
    // Factors are taken against the size at the start of the drag, not the previous step, so
    // rounding does not build up. Going from 200 to 240 wide at ratio 2 turns scale 1 into 1.2.
    const double widthFactor =
        qFuzzyIsNull(_sizeAtResizeStart.width()) ? 1.0 : kept.width() / _sizeAtResizeStart.width();
    const double heightFactor =
        qFuzzyIsNull(_sizeAtResizeStart.height()) ? 1.0 : kept.height() / _sizeAtResizeStart.height();
    setcontentScale(std::min(widthFactor, heightFactor) * _contentScaleAtResizeStart);
}

void SystemViewBaseLeafInstance::_finishResize(QQuickItem::TransformOrigin origin)
{
    if (!_keepsRatioAt(origin))
        return;
    setminimumSize(_savedMinimumSize);
    setmaximumSize(_savedMaximumSize);
    _sizeAtResizeStart = QSizeF(-1, -1);
    _savedMinimumSize = QSizeF(-1, -1);
    _savedMaximumSize = QSizeF(-1, -1);
    _contentScaleAtResizeStart = 1;
    _preservesAspectRatio = false;
    _aspectRatioAtResizeStart = 1;
}

// Returns whether the rectangle changed; a new z or scale is not reported. NaN for z or
// contentScale leaves that value alone.
bool SystemViewBaseLeafInstance::_restoreSystemViewData(const QRectF& rect, double z, double contentScale)
{
    if (!std::isnan(z) && !fuzzyEqual(z, this->z()))
        setz(z);
    const bool changed = _setGeometry(rect.x(), rect.y(), rect.width(), rect.height());
    if (!std::isnan(contentScale))
        setcontentScale(contentScale);
    return changed;
}
