/*
 * Converts an instance's start and length from milliseconds to pixels and places the item
 * accordingly. Setters, zoom changes of the scale and width changes of the parent all end in
 * _layout, whose argument decides whether x may be touched; the size and the perPixel and startX
 * properties are updated even while the item is held.
 */
#include "timelineinstancespan.h"

#include <algorithm>

#include "timelinebackgrounditem.h"

TimelineInstanceSpan::TimelineInstanceSpan(QQuickItem* parent)
    : QQuickItem(parent)
{
    setHeight(DIAMOND_SIZE);
    _layout(true);
}

void TimelineInstanceSpan::setscale_(TimelineBackgroundItem* value)
{
    if (_scale == value)
        return;
    disconnect(_scaleConnection);
    _scale = value;
    if (value)
        _scaleConnection = connect(value, &TimelineBackgroundItem::currentMSecsPerPixelChanged, this,
                                   [this] { _layout(!_held); });
    Q_EMIT scale_Changed();
    _layout(!_held);
}

template <typename T>
void TimelineInstanceSpan::_setAndLayout(T& member, T value, void (TimelineInstanceSpan::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
    _layout(!_held);
}

void TimelineInstanceSpan::setstartMs(double value)
{
    _setAndLayout(_startMs, value, &TimelineInstanceSpan::startMsChanged);
}

void TimelineInstanceSpan::setlengthMs(double value)
{
    _setAndLayout(_lengthMs, value, &TimelineInstanceSpan::lengthMsChanged);
}

void TimelineInstanceSpan::setdiamond(bool value)
{
    _setAndLayout(_diamond, value, &TimelineInstanceSpan::diamondChanged);
}

void TimelineInstanceSpan::setheld(bool value)
{
    if (_held == value)
        return;
    _held = value;
    Q_EMIT heldChanged();
    // Let go, the item stays where it was dropped until the move is sent (relayout).
    if (!value)
        _layout(false);
}

void TimelineInstanceSpan::relayout()
{
    _layout(true);
}

void TimelineInstanceSpan::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged)
        _followParentWidth();
}

void TimelineInstanceSpan::_followParentWidth()
{
    disconnect(_parentConnection);
    if (QQuickItem* line = parentItem())
        _parentConnection = connect(line, &QQuickItem::widthChanged, this, [this] {
            // Only an open-ended bar depends on the line's width; a fixed length or a diamond can
            // ignore it.
            if (_lengthMs < 0 && !_diamond)
                _layout(!_held);
        });
    _layout(!_held);
}

void TimelineInstanceSpan::_layout(bool moveX)
{
    const double perPixel = _scale ? _scale->currentMSecsPerPixel() : -1;
    const double startX = perPixel > 0 ? _startMs / perPixel : 0;
    if (perPixel != _perPixel) {
        _perPixel = perPixel;
        Q_EMIT perPixelChanged();
    }
    if (startX != _startX) {
        _startX = startX;
        Q_EMIT startXChanged();
    }
    double length = MINIMUM_WIDTH;
    if (perPixel > 0) {
        const double lineEnd = parentItem() ? parentItem()->width() : 0;
        // At 10 ms per pixel a 50 ms length gives 5 pixels, raised to 8; a negative length
        // starting at pixel 120 of a 500-pixel line gives 380.
        length = std::max(MINIMUM_WIDTH, _lengthMs >= 0 ? _lengthMs / perPixel : lineEnd - startX);
    }
    setWidth(_diamond ? DIAMOND_SIZE : length);
    // A diamond is shifted left by half its size, so a start at pixel 100 puts x at 92 and the
    // centre on the start.
    if (moveX)
        setX(_diamond ? startX - DIAMOND_SIZE / 2 : startX);
}
