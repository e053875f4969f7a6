/*
 * Resolves seven text properties through a chain of styles linked by _textStyle, and computes the
 * elided copy of a text for the metrics object. A getter walks from its own style upwards to the
 * first one whose _overridden bit for the property is set, and takes a default when there is none.
 * Setters set that bit and resets clear it. Each link connects the parent's change signals to the
 * same signals of the child, so a change made high in the chain is announced all the way down. The
 * metrics setters store their input and recompute the result once componentComplete() has run.
 */
#include "SketchTextStyle.h"

#include "SketchStyleChain.h"

#include <QQmlInfo>
#include <QTextOption>
#include <algorithm>

const QColor DEFAULT_SKETCH_TEXT_STYLE_COLOR = QColor(Qt::black);

namespace {

using TextStyleSignal = void (SketchTextStyle::*)();

// Change signals of the chained properties, in declaration order.
constexpr TextStyleSignal TEXT_STYLE_SIGNALS[SketchTextStyle::ChainedCount] = {
    &SketchTextStyle::opacityChanged,           &SketchTextStyle::colorChanged,
    &SketchTextStyle::fontChanged,              &SketchTextStyle::horizontalAlignmentChanged,
    &SketchTextStyle::verticalAlignmentChanged, &SketchTextStyle::lineHeightModeChanged,
    &SketchTextStyle::lineHeightChanged,
};

// For two doubles this non-template overload wins over the template below. The comparison is
// relative, so a stored 0 equals nothing but 0.
bool textValueEqual(double a, double b) { return qFuzzyCompare(a, b); }
template <typename T>
bool textValueEqual(const T& a, const T& b) { return a == b; }

} // namespace

SketchTextStyle::SketchTextStyle(QObject* parent)
    : QObject(parent), _color(DEFAULT_SKETCH_TEXT_STYLE_COLOR)
{
}

// Returns the nearest style, this one included, that sets the property itself, or nullptr when
// none does. The walk ends because settextStyle() refuses cycles.
const SketchTextStyle* SketchTextStyle::_source(Chained property) const
{
    const SketchTextStyle* s = this;
    while (s != nullptr && !s->_overridden.test(property))
        s = s->_textStyle;
    return s;
}

// The getter pastes the property name into the field name, so a field must be called "_" plus its
// property. With no source it returns the fallback and not the field: after setopacity(0.3) and a
// reset, _opacity still holds 0.3 but opacity() gives 1.0 if no ancestor sets it.
#define SKETCH_TEXT_GETTER(Type, name, Prop, fallback)                                             \
    Type SketchTextStyle::name() const                                                             \
    {                                                                                              \
        const SketchTextStyle* s = _source(Prop);                                                  \
        return s != nullptr ? s->_##name : (fallback);                                             \
    }

SKETCH_TEXT_GETTER(double, opacity, Opacity, 1.0)
SKETCH_TEXT_GETTER(QColor, color, Color, DEFAULT_SKETCH_TEXT_STYLE_COLOR)
SKETCH_TEXT_GETTER(QFont, font, Font, QFont())
SKETCH_TEXT_GETTER(int, horizontalAlignment, HorizontalAlignment, int(Qt::AlignLeft))
SKETCH_TEXT_GETTER(int, verticalAlignment, VerticalAlignment, int(Qt::AlignTop))
SKETCH_TEXT_GETTER(int, lineHeightMode, LineHeightMode, 0)
SKETCH_TEXT_GETTER(double, lineHeight, LineHeight, 1.0)
#undef SKETCH_TEXT_GETTER

template <typename T>
void SketchTextStyle::_set(Chained property, T SketchTextStyle::*slot, const T& value)
{
    // An equal value may be skipped only if the bit is already set. With an inherited opacity of
    // 0.5, setopacity(0.5) must still go on, as it pins 0.5 here against later changes of the
    // parent.
    if (_overridden.test(property) && textValueEqual(this->*slot, value))
        return;
    // Bit and value are both in place before the signal, so a handler that calls the getter reads
    // the new value.
    _overridden.set(property);
    this->*slot = value;
    Q_EMIT(this->*TEXT_STYLE_SIGNALS[property])();
}

// Clamped before the comparison: 1.7 is stored as 1.0, and a following 2.0 is then no change.
void SketchTextStyle::setopacity(double v) { _set(Opacity, &SketchTextStyle::_opacity, std::clamp(v, 0.0, 1.0)); }
void SketchTextStyle::setcolor(const QColor& v) { _set(Color, &SketchTextStyle::_color, v); }
void SketchTextStyle::setfont(const QFont& v) { _set(Font, &SketchTextStyle::_font, v); }
void SketchTextStyle::sethorizontalAlignment(int v) { _set(HorizontalAlignment, &SketchTextStyle::_horizontalAlignment, v); }
void SketchTextStyle::setverticalAlignment(int v) { _set(VerticalAlignment, &SketchTextStyle::_verticalAlignment, v); }
void SketchTextStyle::setlineHeightMode(int v) { _set(LineHeightMode, &SketchTextStyle::_lineHeightMode, v); }
void SketchTextStyle::setlineHeight(double v) { _set(LineHeight, &SketchTextStyle::_lineHeight, v); }

// Clears the bit but leaves the stored value. The signal is sent even if the bit was already
// clear.
void SketchTextStyle::_reset(Chained property)
{
    _overridden.reset(property);
    Q_EMIT(this->*TEXT_STYLE_SIGNALS[property])();
}

// Announces just the properties that resolve through the parent; an overridden one keeps its value
// when the link changes. Call it after _textStyle has its new value.
void SketchTextStyle::_emitInherited()
{
    for (int p = 0; p < ChainedCount; ++p) {
        if (!_overridden.test(p))
            Q_EMIT(this->*TEXT_STYLE_SIGNALS[p])();
    }
}

void SketchTextStyle::settextBehaviour(SketchTextBehaviour::Value value)
{
    if (value == _textBehaviour)
        return;
    _textBehaviour = value;
    Q_EMIT textBehaviourChanged();
}

// Works as a trigger: a change in either direction, true to false as well, drops all seven
// overrides. The parent link and the text behaviour stay.
void SketchTextStyle::setresetBindings(bool value)
{
    if (value == _resetBindings)
        return;
    _resetBindings = value;
    for (int p = 0; p < ChainedCount; ++p)
        _reset(Chained(p));
    Q_EMIT resetBindingsChanged();
}

void SketchTextStyle::settextStyle(SketchTextStyle* style)
{
    if (style == _textStyle)
        return;
    // Walks from the candidate upwards. If A already has B as parent, B.settextStyle(A) meets B
    // and is refused, with the old link kept. A null style gives false at once, so it passes and
    // clears the link.
    if (SketchStyleChain::reaches<SketchTextStyle>(
            style, this, [](const SketchTextStyle* s) { return s->_textStyle; })) {
        qmlWarning(this) << "SketchTextStyle: textStyle refused, it would make the style its own ancestor";
        return;
    }
    // Without this the former parent would go on triggering signals here after it has left the
    // chain.
    if (_textStyle != nullptr) {
        disconnect(_textStyle, &QObject::destroyed, this, &SketchTextStyle::_onTextStyleDestroyed);
        for (TextStyleSignal sig : TEXT_STYLE_SIGNALS)
            disconnect(_textStyle, sig, this, sig);
    }
    _textStyle = style;
    if (style != nullptr) {
        connect(style, &QObject::destroyed, this, &SketchTextStyle::_onTextStyleDestroyed);
        // Signal to signal: the parent's change is re-emitted here, also for a property this style
        // overrides, and so reaches this style's own children.
        for (TextStyleSignal sig : TEXT_STYLE_SIGNALS)
            connect(style, sig, this, sig, Qt::UniqueConnection);
    }
    Q_EMIT textStyleChanged();
    _emitInherited();
}

// QObject emits destroyed() from its own destructor, when the SketchTextStyle part of the parent
// is already gone. The pointer must therefore be cleared before any signal lets a getter walk the
// chain. The grandparent is not adopted; inherited properties fall to their defaults.
void SketchTextStyle::_onTextStyleDestroyed()
{
    _textStyle = nullptr;
    Q_EMIT textStyleChanged();
    _emitInherited();
}

// ---- SketchTextMetrics

SketchTextMetrics::SketchTextMetrics(QObject* parent) : QObject(parent), _metrics(_font) {}

void SketchTextMetrics::setfont(const QFont& value)
{
    if (value == _font)
        return;
    _font = value;
    // The metrics belong to one font, so they are rebuilt before _update() measures with them.
    // Result signals go out before fontChanged.
    _metrics = QFontMetricsF(_font);
    _update();
    Q_EMIT fontChanged();
}

void SketchTextMetrics::settext(const QString& value)
{
    if (value == _text)
        return;
    _text = value;
    _update();
    Q_EMIT textChanged();
}

void SketchTextMetrics::setelide(Qt::TextElideMode value)
{
    if (value == _elide)
        return;
    _elide = value;
    _update();
    Q_EMIT elideChanged();
}

void SketchTextMetrics::setelideWidth(double value)
{
    if (qFuzzyCompare(value, _elideWidth))
        return;
    _elideWidth = value;
    _update();
    Q_EMIT elideWidthChanged();
}

// Until this call the setters only store, so a QML declaration with several properties is measured
// once, with all of them known. The QML engine makes the call; an object created in C++ needs it
// made by hand.
void SketchTextMetrics::componentComplete()
{
    _complete = true;
    _update();
}

// Each result is announced only if it differs. During truncatedChanged, elidedText() still returns
// the previous text.
void SketchTextMetrics::_setResult(bool truncated, const QString& elided)
{
    if (truncated != _truncated) {
        _truncated = truncated;
        Q_EMIT truncatedChanged();
    }
    if (elided != _elidedText) {
        _elidedText = elided;
        Q_EMIT elidedTextChanged();
    }
}

void SketchTextMetrics::_update()
{
    if (!_complete)
        return;
    if (_elide == Qt::ElideNone) {
        _setResult(false, _text);
        return;
    }
    QTextOption option;
    option.setUseDesignMetrics(false);
    // The comparison is strict, so a text exactly as wide as _elideWidth stays whole. An empty
    // text has no advance and is not truncated at width 0.
    if (_metrics.horizontalAdvance(_text, option) > _elideWidth)
        _setResult(true, _metrics.elidedText(_text, _elide, _elideWidth, 0));
    else
        _setResult(false, _text);
}
