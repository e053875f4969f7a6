/*
 * Turns a time span, a content width and a scroll position into tick marks and dashed lines. A
 * change of end time or content width goes through _updateTimeStep, which picks the step and the
 * milliseconds per pixel. Setters then only raise the flags _recompute and _repaint and schedule
 * work. updatePolish consumes the first flag, derives the visible time range and rebuilds the
 * marks. updatePaintNode consumes the second and turns the major marks into triangles, so the
 * polish has to come before the paint.
 */
#include "timelinebackgrounditem.h"

#include <QQmlEngine>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QtMath>

#include <cmath>

#include "eventstimeline/timelinedragndropmanager.h"

namespace {

// Nearest integer, halves away from zero, in 64 bits.
qint64 roundHalfAway(double value)
{
    return qint64(std::llround(value));
}

} // namespace

TimelineTickmark::TimelineTickmark(double position, qint64 dateTime, bool isMajorMark, QObject* parent)
    : QObject(parent)
    , _position(position)
    , _dateTime(dateTime)
    , _isMajorMark(isMajorMark)
{
    // QML reaches the marks through the model; with C++ ownership set, its garbage collector
    // leaves them alone while the list still holds them.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

TimelineBackgroundItem::TimelineBackgroundItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode and nothing is drawn.
    setFlag(ItemHasContents, true);
    // The lengths are fixed, so the long steps do not follow the calendar: MONTH is always 30
    // days, and its major marks fall on multiples of 30 days counted from 0.
    const QList<std::pair<TimeStep::Value, qint64>> lengths = {
        {TimeStep::NONE, -1},
        {TimeStep::SEC, 1000},
        {TimeStep::FIVE_SECS, 5000},
        {TimeStep::TEN_SECS, 10000},
        {TimeStep::HALF_MINUTE, 30000},
        {TimeStep::MINUTE, MSECS_IN_MINUTE},
        {TimeStep::FIVE_MINUTES, 5 * MSECS_IN_MINUTE},
        {TimeStep::QUARTER_HOUR, 15 * MSECS_IN_MINUTE},
        {TimeStep::HALF_HOUR, 30 * MSECS_IN_MINUTE},
        {TimeStep::HOUR, MSECS_IN_HOUR},
        {TimeStep::THREE_HOURS, 3 * MSECS_IN_HOUR},
        {TimeStep::SIX_HOURS, 6 * MSECS_IN_HOUR},
        {TimeStep::HALF_DAY, 12 * MSECS_IN_HOUR},
        {TimeStep::DAY, MSECS_IN_DAY},
        {TimeStep::EIGHTH_MONTH, 3 * MSECS_IN_DAY},
        {TimeStep::QUARTER_MONTH, 7 * MSECS_IN_DAY},
        {TimeStep::HALF_MONTH, 15 * MSECS_IN_DAY},
        {TimeStep::MONTH, 30 * MSECS_IN_DAY},
    };
    for (const auto& [step, length] : lengths)
        _stepLengths.insert(step, length);
    _steps = TimeStep::allValues();
    // Gives _computeTimeTicks a usable sub step of 6000 ms before _updateTimeStep has chosen
    // anything.
    _currentTimeStep = TimeStep::MINUTE;
    Q_EMIT currentTimeStepChanged();
    connect(this, &QQuickItem::widthChanged, this, &TimelineBackgroundItem::markDisplayedDataForRecomputation);
    connect(this, &QQuickItem::antialiasingChanged, this, [this] {
        if (isVisible())
            update();
    });
}

TimelineBackgroundItem::~TimelineBackgroundItem()
{
    // The marks are children of this item too; the list is emptied while it is still alive, ahead
    // of the member and base class destructors.
    _tickmarks.deleteAllItems();
}

// With a value of 0 or less, _updateTimeStep finds no step and the earlier step and scale stay in
// force.
void TimelineBackgroundItem::setendTimeModel(qint64 value)
{
    if (_endTimeModel == value)
        return;
    _endTimeModel = value;
    Q_EMIT endTimeModelChanged();
    _updateTimeStep();
    if (_viewPortEndDateTime < 0)
        markDisplayedDataForRecomputation();
}

void TimelineBackgroundItem::setticksColor(const QColor& value)
{
    if (_ticksColor == value)
        return;
    _ticksColor = value;
    Q_EMIT ticksColorChanged();
    markPaintNodeForUpdate();
}

void TimelineBackgroundItem::setticksWidth(double value)
{
    // A negative width becomes 0 before the comparison, so setting -3 on a width of 0 counts as no
    // change.
    value = std::max(0.0, value);
    if (timelineFuzzyEqual(_ticksWidth, value))
        return;
    _ticksWidth = value;
    Q_EMIT ticksWidthChanged();
    markPaintNodeForUpdate();
}

void TimelineBackgroundItem::setdistanceMinBetweenTwoTicks(double value)
{
    if (timelineFuzzyEqual(_distanceMinBetweenTwoTicks, value))
        return;
    _distanceMinBetweenTwoTicks = value;
    Q_EMIT distanceMinBetweenTwoTicksChanged();
}

void TimelineBackgroundItem::setcontentWidth(double value)
{
    if (timelineFuzzyEqual(_contentWidth, value))
        return;
    _contentWidth = value;
    Q_EMIT contentWidthChanged();
    _updateTimeStep();
    markDisplayedDataForRecomputation();
}

void TimelineBackgroundItem::setcontentX(double value)
{
    if (timelineFuzzyEqual(_contentX, value))
        return;
    _contentX = value;
    Q_EMIT contentXChanged();
    // At the left end the start is 0 at any scale, so it is published at once; other positions
    // wait for updatePolish.
    if (_contentX == 0 && _viewPortStartDateTime != 0)
        _setviewPortStartDateTime(0);
    markDisplayedDataForRecomputation();
}

QString TimelineBackgroundItem::displayTimeMarkLabel(qint64 dateTime) const
{
    return TimeFormatUtils::formatTime(dateTime, false);
}

qint64 TimelineBackgroundItem::convertPixelsToMSecs(double pixels, double currentMSecsPerPixel) const
{
    return roundHalfAway(pixels * currentMSecsPerPixel);
}

// Returns -1 when the scale passed in is not positive, and also while the item itself has no scale
// yet. At 3600 ms per pixel, 300000 ms give about 83.3 pixels.
double TimelineBackgroundItem::convertMSecsToPixels(qint64 msecs, double currentMSecsPerPixel) const
{
    if (_currentMSecsPerPixel <= 0 || currentMSecsPerPixel <= 0)
        return -1;
    return double(msecs) / currentMSecsPerPixel;
}

// Rounds to the tenth of a step that separates two neighbouring marks. With FIVE_MINUTES the sub
// step is 30000 ms, so 100000 becomes 90000. A negative time or a step without a length gives -1.
qint64 TimelineBackgroundItem::roundTimeDownWithCurrentTimeStep(qint64 time) const
{
    const qint64 length = stepLength(_currentTimeStep);
    const qint64 subStep = length / 10;
    if (time < 0 || subStep <= 0)
        return -1;
    return time - time % subStep;
}

void TimelineBackgroundItem::markDisplayedDataForRecomputation()
{
    // The flag is raised even when the item is invisible; itemChange schedules the work once it is
    // shown.
    _recompute = true;
    if (isVisible()) {
        polish();
        update();
    }
}

void TimelineBackgroundItem::markPaintNodeForUpdate()
{
    // Colour and line width leave times and positions as they are, so no polish is requested and
    // the existing marks are reused.
    _repaint = true;
    if (isVisible())
        update();
}

void TimelineBackgroundItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move changes nothing, as mark positions are relative to the item. The width sets the
    // end of the visible range, the height the number of dashes.
    if (newGeometry.size() != oldGeometry.size())
        markDisplayedDataForRecomputation();
}

void TimelineBackgroundItem::componentComplete()
{
    QQuickItem::componentComplete();
    // _recompute is not raised here, so this polish does work only if a setter or a resize asked
    // for it before.
    polish();
}

void TimelineBackgroundItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue) {
        _recompute = true;
        polish();
        update();
    } else if (change == ItemAntialiasingHasChanged && isVisible()) {
        update();
    }
}

void TimelineBackgroundItem::updatePolish()
{
    QQuickItem::updatePolish();
    if (!_recompute)
        return;
    // Cleared before the work: if a handler of the signals emitted below asks for another
    // recomputation, that request survives.
    _recompute = false;
    // 64-bit times throughout: a view far beyond 24.8 days keeps its place.
    _setviewPortStartDateTime(qint64(std::floor(_currentMSecsPerPixel * _contentX)));
    _setviewPortEndDateTime(qint64(std::floor((width() + _contentX) * _currentMSecsPerPixel)));
    _computeTimeTicks();
    _repaint = true;
}

void TimelineBackgroundItem::_updateTimeStep()
{
    const double C = _contentWidth;
    const double E = double(_endTimeModel);
    const double D = _distanceMinBetweenTwoTicks;
    // Written as a negation so that NaN is refused as well; C is a divisor further down.
    if (!(C > 0) || _steps.isEmpty())
        return;
    TimeStep::Value chosen = TimeStep::NONE;
    qint64 chosenLength = -1;
    // The first step that fits wins, so _steps has to run from short to long for the finest
    // possible scale.
    for (const TimeStep::Value step : std::as_const(_steps)) {
        const qint64 length = stepLength(step);
        if (length <= 0 || E <= 0)
            continue;
        // X is the content width needed to give every step D pixels. For one hour, C = 1000 and D
        // = 40, MINUTE needs 60 * 40 = 2400 and is too fine, while FIVE_MINUTES needs 12 * 40 =
        // 480 and is taken.
        const double X = (E / double(length)) * D;
        // X equal to D means the step is as long as the whole span; such a step is passed over.
        if (X == 0 || C <= X || timelineFuzzyEqual(X, D))
            continue;
        chosen = step;
        chosenLength = length;
        break;
    }
    if (chosen == TimeStep::NONE)
        return;
    // In the same example one step takes 300000 / 3600000 * 1000, about 83.3 pixels.
    _setcurrentDistanceBetweenTwoTicks(double(chosenLength) / E * C);
    if (_currentTimeStep != chosen) {
        _currentTimeStep = chosen;
        Q_EMIT currentTimeStepChanged();
    }
    // Has to precede the two view port values, which are computed from the new scale.
    _setcurrentMSecsPerPixel(E / C);
    _setviewPortStartDateTime(std::abs(roundHalfAway(_currentMSecsPerPixel * _contentX)));
    _setviewPortEndDateTime(std::abs(roundHalfAway((width() + _contentX) * _currentMSecsPerPixel)));
}

void TimelineBackgroundItem::_computeTimeTicks()
{
    struct Tick
    {
        double x;
        qint64 t;
        bool major;
    };
    QList<Tick> ticks;
    const qint64 S = _viewPortStartDateTime;
    const qint64 L = stepLength(_currentTimeStep);
    // Each step is split into ten sub steps, one mark per sub step.
    const qint64 s = L / 10;
    const double p = _currentMSecsPerPixel;
    // Starts at the last sub step at or before the visible start, so marks stay on multiples of s
    // while the content scrolls.
    qint64 t = s > 0 ? S - S % s : -1;
    double x = p > 0 ? double(t) / p - _contentX : -1 - _contentX;
    double dx = p > 0 ? double(s) / p : -1;
    // Without a scale, the marks are spaced by the current tick distance instead.
    if (!(dx > 0))
        dx = _currentDistanceBetweenTwoTicks;
    if (S < 0) {
        qWarning().nospace() << "viewStartDateTime not valid " << Q_FUNC_INFO;
    } else if (dx > 0 && s > 0) {
        const double w = width();
        while (true) {
            // Advances before appending, so the rounded-down start gets no mark. With S = 360000,
            // s = 30000 and 3600 ms per pixel, the first mark is 390000, about 8.3 pixels further
            // right.
            x += dx;
            if (x < 0 || x > w)
                break;
            t += s;
            // A mark is major when its time is a whole multiple of the step: with L = 300000,
            // 600000 is major and 630000 is not.
            ticks.append({x, t, t % L == 0});
        }
    }
    // Every recompute makes the marks again: those of the former ones go, the new list replaces them.
    _tickmarks.deleteAllItems();
    QList<TimelineTickmark*> added;
    added.reserve(ticks.size());
    for (const auto& tick : ticks)
        added.append(new TimelineTickmark(tick.x, tick.t, tick.major, this));
    if (!added.isEmpty())
        _tickmarks.appendRows(added);
}

QSGNode* TimelineBackgroundItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        node = new QSGGeometryNode();
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // The node now deletes its geometry, and through the flag below its material, so neither
        // needs freeing here.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial());
        node->setFlag(QSGNode::OwnsMaterial);
        _repaint = true;
    }
    // An update without new marks, colour or width keeps the vertices already built.
    if (!_repaint)
        return node;
    _repaint = false;

    QList<double> majors;
    for (const TimelineTickmark* tick : _tickmarks.toList()) {
        if (tick->isMajorMark())
            majors.append(tick->position());
    }
    // A dash and its gap take 10 pixels together. A height of 104 gives 10 dashes, 105 gives 11.
    const int dashes = int(roundHalfAway(height() / 10));
    // Must match the number of set() calls below, or they would write past the buffer. Three major
    // marks at height 100 need 6 * 10 * 3 = 180 vertices.
    const int count = std::max(0, 6 * dashes * int(majors.size()));
    QSGGeometry* geometry = node->geometry();
    const int previous = geometry->vertexCount();
    if (previous != count)
        geometry->allocate(count);
    const double alpha = _ticksColor.alphaF();
    // The vertex colour material expects premultiplied colours: pure red with alpha 128 becomes r
    // = 128, a = 128.
    const auto channel = [alpha](double component) { return uchar(roundHalfAway(component * 255 * alpha)); };
    const uchar r = channel(_ticksColor.redF());
    const uchar g = channel(_ticksColor.greenF());
    const uchar b = channel(_ticksColor.blueF());
    const uchar a = uchar(_ticksColor.alpha());
    QSGGeometry::ColoredPoint2D* v = geometry->vertexDataAsColoredPoint2D();
    int i = 0;
    for (const double x0 : std::as_const(majors)) {
        const float left = float(x0);
        const float right = float(x0 + _ticksWidth);
        for (int dash = 0; dash < dashes; ++dash) {
            const float top = float(10 * dash);
            const float bottom = top + 5;
            // Two triangles form the rectangle of one dash; the corners top right and bottom left
            // occur twice.
            v[i++].set(left, top, r, g, b, a);
            v[i++].set(right, top, r, g, b, a);
            v[i++].set(left, bottom, r, g, b, a);
            v[i++].set(right, top, r, g, b, a);
            v[i++].set(right, bottom, r, g, b, a);
            v[i++].set(left, bottom, r, g, b, a);
        }
    }
    _paintedVertexCount = count;
    node->markDirty(QSGNode::DirtyGeometry);
    if (previous == 0 && count != 0)
        node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

void TimelineBackgroundItem::_setviewPortStartDateTime(qint64 value)
{
    if (_viewPortStartDateTime == value)
        return;
    _viewPortStartDateTime = value;
    Q_EMIT viewPortStartDateTimeChanged();
}

void TimelineBackgroundItem::_setviewPortEndDateTime(qint64 value)
{
    if (_viewPortEndDateTime == value)
        return;
    _viewPortEndDateTime = value;
    Q_EMIT viewPortEndDateTimeChanged();
}

void TimelineBackgroundItem::_setcurrentDistanceBetweenTwoTicks(double value)
{
    // Rounding noise from a repeated computation does not count as a change and emits no signal.
    if (timelineFuzzyEqual(_currentDistanceBetweenTwoTicks, value))
        return;
    _currentDistanceBetweenTwoTicks = value;
    Q_EMIT currentDistanceBetweenTwoTicksChanged();
}

void TimelineBackgroundItem::_setcurrentMSecsPerPixel(double value)
{
    if (timelineFuzzyEqual(_currentMSecsPerPixel, value))
        return;
    _currentMSecsPerPixel = value;
    Q_EMIT currentMSecsPerPixelChanged();
}
