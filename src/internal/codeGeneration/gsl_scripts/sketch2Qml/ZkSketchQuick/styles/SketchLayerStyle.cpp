/*
 * Resolves each styling property by walking from a style along its layerStyle links to the first
 * style that has the property pinned, and falls back to a built-in default when none has. A setter
 * pins and stores the value; a reset only clears the pin, so the chain decides again. Linking to
 * another style connects its change signals to the same signals here, so a change travels down the
 * chain one link at a time. The walk ends only because setlayerStyle() keeps cycles out. The
 * Styling enum, the pin bits and the signal table share one index order.
 */
#include "SketchLayerStyle.h"

#include "SketchStyleChain.h"

#include <QQmlInfo>
#include <algorithm>

// Constants at namespace scope are local to their source file by default; the extern declarations
// in the included header are what let other files link to these three.
const QColor DEFAULT_SKETCH_LAYER_STYLE_BORDER_COLOR = QColor(Qt::black);
const QString DEFAULT_SKETCH_LAYER_STYLE_BORDER_DASHPATTERN = QString();
const QColor DEFAULT_SKETCH_LAYER_STYLE_FILL_COLOR = QColor(Qt::white);

namespace {

using LayerStyleSignal = void (SketchLayerStyle::*)();

// Change signals of the styling properties, in declaration order.
constexpr LayerStyleSignal LAYER_STYLE_SIGNALS[SketchLayerStyle::StylingCount] = {
    &SketchLayerStyle::opacityChanged,          &SketchLayerStyle::borderPositionChanged,
    &SketchLayerStyle::borderColorChanged,      &SketchLayerStyle::borderOpacityChanged,
    &SketchLayerStyle::borderWidthChanged,      &SketchLayerStyle::borderLineCapChanged,
    &SketchLayerStyle::borderLineJoinChanged,   &SketchLayerStyle::borderMiterLimitChanged,
    &SketchLayerStyle::borderDashPatternChanged, &SketchLayerStyle::fillColorChanged,
    &SketchLayerStyle::fillOpacityChanged,      &SketchLayerStyle::fillRuleChanged,
};

// For doubles this overload wins over the template, so tiny rounding differences do not count as a
// change; colours, strings and enums use their own ==.
bool layerValueEqual(double a, double b) { return SketchStyleChain::fuzzyEqual(a, b); }
template <typename T>
bool layerValueEqual(const T& a, const T& b) { return a == b; }

// Clamping happens before _set() compares: with opacity pinned at 1.0, writing 1.7 becomes 1.0 and
// emits nothing.
double clampUnit(double v) { return std::clamp(v, 0.0, 1.0); }
double clampPositive(double v) { return std::max(v, 0.0); }

} // namespace

SketchLayerStyle::SketchLayerStyle(QObject* parent)
    : QObject(parent),
      _borderColor(DEFAULT_SKETCH_LAYER_STYLE_BORDER_COLOR),
      _borderDashPattern(DEFAULT_SKETCH_LAYER_STYLE_BORDER_DASHPATTERN),
      _fillColor(DEFAULT_SKETCH_LAYER_STYLE_FILL_COLOR)
{
}

const SketchLayerStyle* SketchLayerStyle::_source(Styling property) const
{
    const SketchLayerStyle* s = this;
    // Example: a style without a pinned borderWidth links to one that pins 3, so the walk stops at
    // the second and the getter gives 3. If that one is not pinned either and has no link, the
    // walk ends at null and the getter gives 1.0.
    while (s != nullptr && !s->_pinned.test(property))
        s = s->_layerStyle;
    return s;
}

#define SKETCH_LAYER_GETTER(Type, name, Prop, fallback)                                            \
    Type SketchLayerStyle::name() const                                                            \
    {                                                                                              \
        const SketchLayerStyle* s = _source(Prop);                                                 \
        return s != nullptr ? s->_##name : (fallback);                                             \
    }

// These fallbacks are the defaults that callers see; the member initialisers are not, so a default
// has to be changed here. The name is also pasted into the member name, opacity giving _opacity.
SKETCH_LAYER_GETTER(double, opacity, Opacity, 1.0)
SKETCH_LAYER_GETTER(SketchBorderPosition::Value, borderPosition, BorderPosition, SketchBorderPosition::Inside)
SKETCH_LAYER_GETTER(QColor, borderColor, BorderColor, DEFAULT_SKETCH_LAYER_STYLE_BORDER_COLOR)
SKETCH_LAYER_GETTER(double, borderOpacity, BorderOpacity, 1.0)
SKETCH_LAYER_GETTER(double, borderWidth, BorderWidth, 1.0)
SKETCH_LAYER_GETTER(Qt::PenCapStyle, borderLineCap, BorderLineCap, Qt::FlatCap)
SKETCH_LAYER_GETTER(Qt::PenJoinStyle, borderLineJoin, BorderLineJoin, Qt::SvgMiterJoin)
SKETCH_LAYER_GETTER(double, borderMiterLimit, BorderMiterLimit, 4.0)
SKETCH_LAYER_GETTER(QString, borderDashPattern, BorderDashPattern, DEFAULT_SKETCH_LAYER_STYLE_BORDER_DASHPATTERN)
SKETCH_LAYER_GETTER(QColor, fillColor, FillColor, DEFAULT_SKETCH_LAYER_STYLE_FILL_COLOR)
SKETCH_LAYER_GETTER(double, fillOpacity, FillOpacity, 1.0)
SKETCH_LAYER_GETTER(Qt::FillRule, fillRule, FillRule, Qt::OddEvenFill)
#undef SKETCH_LAYER_GETTER

template <typename T>
void SketchLayerStyle::_set(Styling property, T SketchLayerStyle::*slot, const T& value)
{
    // An equal value is skipped only if already pinned. Writing 1.0 over an inherited 1.0 still
    // pins it, and later changes up the chain no longer alter it.
    if (_pinned.test(property) && layerValueEqual(this->*slot, value))
        return;
    // Pin and value are both in place before the signal, so a handler that calls the getter reads
    // the new value.
    _pinned.set(property);
    this->*slot = value;
    Q_EMIT(this->*LAYER_STYLE_SIGNALS[property])();
}

void SketchLayerStyle::setopacity(double v) { _set(Opacity, &SketchLayerStyle::_opacity, clampUnit(v)); }
void SketchLayerStyle::setborderPosition(SketchBorderPosition::Value v) { _set(BorderPosition, &SketchLayerStyle::_borderPosition, v); }
void SketchLayerStyle::setborderColor(const QColor& v) { _set(BorderColor, &SketchLayerStyle::_borderColor, v); }
void SketchLayerStyle::setborderOpacity(double v) { _set(BorderOpacity, &SketchLayerStyle::_borderOpacity, clampUnit(v)); }
void SketchLayerStyle::setborderWidth(double v) { _set(BorderWidth, &SketchLayerStyle::_borderWidth, clampPositive(v)); }
void SketchLayerStyle::setborderLineCap(Qt::PenCapStyle v) { _set(BorderLineCap, &SketchLayerStyle::_borderLineCap, v); }
void SketchLayerStyle::setborderLineJoin(Qt::PenJoinStyle v) { _set(BorderLineJoin, &SketchLayerStyle::_borderLineJoin, v); }
void SketchLayerStyle::setborderMiterLimit(double v) { _set(BorderMiterLimit, &SketchLayerStyle::_borderMiterLimit, clampPositive(v)); }
void SketchLayerStyle::setborderDashPattern(const QString& v) { _set(BorderDashPattern, &SketchLayerStyle::_borderDashPattern, v); }
void SketchLayerStyle::setfillColor(const QColor& v) { _set(FillColor, &SketchLayerStyle::_fillColor, v); }
void SketchLayerStyle::setfillOpacity(double v) { _set(FillOpacity, &SketchLayerStyle::_fillOpacity, clampUnit(v)); }
void SketchLayerStyle::setfillRule(Qt::FillRule v) { _set(FillRule, &SketchLayerStyle::_fillRule, v); }

void SketchLayerStyle::_reset(Styling property)
{
    // The stored value stays behind but is no longer read: after borderWidth 5 and a reset, an
    // unlinked style gives 1.0.
    _pinned.reset(property);
    Q_EMIT(this->*LAYER_STYLE_SIGNALS[property])();
}

void SketchLayerStyle::_emitUnpinned()
{
    for (int p = 0; p < StylingCount; ++p) {
        if (!_pinned.test(p))
            Q_EMIT(this->*LAYER_STYLE_SIGNALS[p])();
    }
}

void SketchLayerStyle::setresetBindings(bool value)
{
    if (value == _resetBindings)
        return;
    _resetBindings = value;
    // Runs on a change in either direction, true to false as well. Signals go out one by one, so a
    // handler of an early one can still see later properties pinned.
    for (int p = 0; p < StylingCount; ++p)
        _reset(Styling(p));
    Q_EMIT resetBindingsChanged();
}

void SketchLayerStyle::setlayerStyle(SketchLayerStyle* style)
{
    if (style == _layerStyle)
        return;
    // Checked before anything is altered, so a refusal leaves the old link and its connections in
    // place. A cycle would keep _source() walking forever for a property that nobody in it pins.
    if (SketchStyleChain::reaches<SketchLayerStyle>(
            style, this, [](const SketchLayerStyle* s) { return s->_layerStyle; })) {
        qmlWarning(this) << "SketchLayerStyle: layerStyle refused, it would make the style its own ancestor";
        return;
    }
    if (_layerStyle != nullptr) {
        // _onLayerStyleDestroyed() does not look at who was destroyed, so a connection left on the
        // former style would later clear the new link.
        disconnect(_layerStyle, &QObject::destroyed, this, &SketchLayerStyle::_onLayerStyleDestroyed);
        for (LayerStyleSignal sig : LAYER_STYLE_SIGNALS)
            disconnect(_layerStyle, sig, this, sig);
    }
    _layerStyle = style;
    if (style != nullptr) {
        connect(style, &QObject::destroyed, this, &SketchLayerStyle::_onLayerStyleDestroyed);
        for (LayerStyleSignal sig : LAYER_STYLE_SIGNALS)
            connect(style, sig, this, sig, Qt::UniqueConnection);
    }
    Q_EMIT layerStyleChanged();
    _emitUnpinned();
}

void SketchLayerStyle::_onLayerStyleDestroyed()
{
    // The sender is already in its QObject destructor, so it must not be used as a style any more,
    // and Qt drops its connections itself. The link is cleared before the signals because their
    // handlers may call getters that follow it.
    _layerStyle = nullptr;
    Q_EMIT layerStyleChanged();
    _emitUnpinned();
}
