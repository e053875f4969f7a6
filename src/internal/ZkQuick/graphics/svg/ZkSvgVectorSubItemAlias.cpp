/*
 * Stands in for one element of an SVG vector item: looks it up by id, mirrors its geometry, and
 * forwards visibility, z, opacity, hit testing and style to it. _updateItemIfNeeded() is the hub.
 * It runs at component completion and whenever the source, its item or the id changes, drops the
 * previous element, then pushes the stored values into the new one. Setters store their value
 * first and forward it only if an element is resolved, so properties may be set in any order and
 * before the element exists. The per-property "set" flags separate explicit overrides from
 * defaults, which leave the element's own SVG style alone.
 */
#include "ZkSvgVectorSubItemAlias.h"

#include <QtDebug>
#include <QtQuick/private/qquicktext_p.h>

#include "graphics/svg/ZkSvgVectorGroupItem.h"
#include "graphics/svg/ZkSvgVectorItem.h"
#include "graphics/svg/ZkSvgVectorShapeItem.h"

namespace {

// For two doubles this non-template overload wins over the template below, so floating-point
// styles compare with a relative tolerance and all other types with ==. The tolerance shrinks to
// nothing at zero: 0 matches only 0.
bool sameValue(double a, double b)
{
    return qFuzzyCompare(a, b);
}
template <typename T>
bool sameValue(const T& a, const T& b)
{
    return a == b;
}

// The common body of the style setters: mark the value as set, stop when unchanged, store, hand
// it to the aliased item (`apply` answers whether the item takes it), and say whether it changed.
template <typename T, typename Apply>
bool setStyle(QQuickItem* item, bool& isSet, T& stored, const T& value, const char* name, Apply apply)
{
    // Marked before the equality test, so a value that happens to equal the stored default still
    // counts as explicit and is pushed to the next element that gets resolved.
    isSet = true;
    if (sameValue(stored, value))
        return false;
    stored = value;
    // A refusal only warns. The value stays stored and the result is still true, so the property
    // reports its change and a later element of a fitting type receives it.
    if (item && !apply(item))
        qWarning().noquote() << QStringLiteral("ZkSvgVectorSubItemAlias warning: can not set '%1' of").arg(QLatin1String(name))
                   << item;
    return true;
}

ZkSvgVectorShapeItem* asShape(QQuickItem* item)
{
    return qobject_cast<ZkSvgVectorShapeItem*>(item);
}

ZkSvgVectorFillableShapeItem* asFillable(QQuickItem* item)
{
    return qobject_cast<ZkSvgVectorFillableShapeItem*>(item);
}

} // namespace

ZkSvgVectorSubItemAlias::ZkSvgVectorSubItemAlias(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Connected first, so the element is already resolved again when slots connected later to
    // svgElementIdChanged run; setsvgElementId() therefore only stores and emits.
    connect(this, &ZkSvgVectorSubItemAlias::svgElementIdChanged, this, &ZkSvgVectorSubItemAlias::_updateItemIfNeeded);
    connect(this, &QQuickItem::visibleChanged, this, &ZkSvgVectorSubItemAlias::_onVisibleChanged);
    connect(this, &QQuickItem::zChanged, this, &ZkSvgVectorSubItemAlias::_onZChanged);
    connect(this, &QQuickItem::opacityChanged, this, &ZkSvgVectorSubItemAlias::_onOpacityChanged);
}

ZkSvgVectorSubItemAlias::~ZkSvgVectorSubItemAlias()
{
    // QObject would drop these connections only in its own destructor, after the members of this
    // class are gone; cutting them here keeps the slots from running on a half-destroyed alias.
    if (_source)
        disconnect(_source, nullptr, this, nullptr);
    if (_item)
        disconnect(_item, nullptr, this, nullptr);
}

void ZkSvgVectorSubItemAlias::setsource(ZkSvgVectorItem* source)
{
    if (source == _source)
        return;
    if (_source)
        disconnect(_source, nullptr, this, nullptr);
    _source = source;
    if (_source) {
        connect(_source, &QObject::destroyed, this, &ZkSvgVectorSubItemAlias::_onSourceDestroyed);
        // The source can replace its content while staying the same object; the element must then
        // be looked up again under the same id.
        connect(_source, &ZkSvgVectorItem::itemChanged, this, &ZkSvgVectorSubItemAlias::_updateItemIfNeeded);
    }
    _updateItemIfNeeded();
    Q_EMIT sourceChanged();
}

void ZkSvgVectorSubItemAlias::setsvgElementId(const QString& id)
{
    if (id == _svgElementId)
        return;
    _svgElementId = id;
    Q_EMIT svgElementIdChanged();
}

void ZkSvgVectorSubItemAlias::_onSourceDestroyed(QObject*)
{
    // destroyed is emitted from the QObject destructor, when the source is no longer a
    // ZkSvgVectorItem, so the pointer is cleared before the update, which then finds no source and
    // stops after its reset.
    _source = nullptr;
    _updateItemIfNeeded();
    Q_EMIT sourceChanged();
}

void ZkSvgVectorSubItemAlias::_onitemDestroyed(QObject*)
{
    _item = nullptr;
    _setSvgElementIdExists(false);
    Q_EMIT itemChanged();
}

void ZkSvgVectorSubItemAlias::_setSvgElementIdExists(bool value)
{
    if (value == _svgElementIdExists)
        return;
    _svgElementIdExists = value;
    Q_EMIT svgElementIdExistsChanged();
}

void ZkSvgVectorSubItemAlias::_setGeometryValue(double& stored, double value, void (ZkSvgVectorSubItemAlias::*signal)())
{
    if (qFuzzyCompare(stored, value))
        return;
    stored = value;
    Q_EMIT(this->*signal)();
}

void ZkSvgVectorSubItemAlias::componentComplete()
{
    // The base call must come first: isComponentComplete() is false until it has run, and the
    // update below would return at once.
    QQuickItem::componentComplete();
    _updateItemIfNeeded();
}

void ZkSvgVectorSubItemAlias::_updateItemIfNeeded()
{
    // During QML creation the setters may call this several times; the lookup waits for
    // componentComplete(), which does it once with all initial values in place.
    if (!isComponentComplete())
        return;
    // Listeners see the old element go before the new one arrives: itemChanged is emitted here
    // with no item, and again below if the lookup succeeds.
    if (_item) {
        disconnect(_item, &QObject::destroyed, this, &ZkSvgVectorSubItemAlias::_onitemDestroyed);
        _item = nullptr;
        _setSvgElementIdExists(false);
        Q_EMIT itemChanged();
    }
    // Geometry returns to zero before the lookup, so an empty id, no source or an unknown id
    // leaves no stale values. A width going from 40 to 40 across two elements is thus signalled
    // twice, once for 0 and once for 40.
    for (auto [value, signal] : {std::pair{&_svgX, &ZkSvgVectorSubItemAlias::svgXChanged},
                                 std::pair{&_svgY, &ZkSvgVectorSubItemAlias::svgYChanged},
                                 std::pair{&_svgWidth, &ZkSvgVectorSubItemAlias::svgWidthChanged},
                                 std::pair{&_svgHeight, &ZkSvgVectorSubItemAlias::svgHeightChanged}}) {
        if (*value != 0) {
            *value = 0;
            Q_EMIT(this->*signal)();
        }
    }
    setImplicitSize(0, 0);
    if (!_source || _svgElementId.isEmpty())
        return;

    QQuickItem* element = _source->getSvgElement(_svgElementId);
    if (!element) {
        qWarning() << "ZkSvgVectorSubItemAlias: sub item" << _svgElementId << "not found in SVG item"
                   << _source->svgElementId();
        return;
    }
    connect(element, &QObject::destroyed, this, &ZkSvgVectorSubItemAlias::_onitemDestroyed);
    _item = element;
    _setSvgElementIdExists(true);
    Q_EMIT itemChanged();

    if (auto* group = qobject_cast<ZkSvgVectorGroupItem*>(element)) {
        // A group is measured by the bounds of its children, which may start away from its origin.
        const QRectF r = group->childrenRect();
        _setGeometryValue(_svgX, r.x(), &ZkSvgVectorSubItemAlias::svgXChanged);
        _setGeometryValue(_svgY, r.y(), &ZkSvgVectorSubItemAlias::svgYChanged);
        _setGeometryValue(_svgWidth, r.width(), &ZkSvgVectorSubItemAlias::svgWidthChanged);
        _setGeometryValue(_svgHeight, r.height(), &ZkSvgVectorSubItemAlias::svgHeightChanged);
        // The implicit size reaches from the origin to the far edge, so a positive offset is
        // included: x = 10 and width = 50 give 60, while x = -10 and width = 50 give 50.
        setImplicitSize(std::max(r.x(), 0.0) + r.width(), std::max(r.y(), 0.0) + r.height());
    } else {
        _setGeometryValue(_svgX, element->x(), &ZkSvgVectorSubItemAlias::svgXChanged);
        _setGeometryValue(_svgY, element->y(), &ZkSvgVectorSubItemAlias::svgYChanged);
        _setGeometryValue(_svgWidth, element->width(), &ZkSvgVectorSubItemAlias::svgWidthChanged);
        _setGeometryValue(_svgHeight, element->height(), &ZkSvgVectorSubItemAlias::svgHeightChanged);
        setImplicitSize(element->width(), element->height());
    }

    // Visibility and z are always imposed on the element. isVisible() is the effective state, so a
    // hidden ancestor of the alias hides the element too. Opacity is imposed only once the alias's
    // own has changed, which keeps the element's SVG opacity until then.
    element->setVisible(isVisible());
    element->setZ(z());
    if (_opacitySet)
        element->setOpacity(opacity());

    // Unlike the styles below, both hit-test settings are pushed without a "set" flag, so the
    // alias's defaults replace whatever the element had.
    if (auto* vector = qobject_cast<ZkSvgVectorInterface*>(element)) {
        vector->setuseAdvancedContains(_useAdvancedContains);
        vector->sethitTestAreaMargin(_hitTestAreaMargin);
    }
    if (ZkSvgVectorShapeItem* shape = asShape(element)) {
        if (_strokeSet)
            shape->setstroke(_stroke);
        if (_strokeOpacitySet)
            shape->setstrokeOpacity(_strokeOpacity);
        if (_strokeWidthSet)
            shape->setstrokeWidth(_strokeWidth);
        if (_strokeLineCapSet)
            shape->setstrokeLineCap(_strokeLineCap);
        if (_strokeLineJoinSet)
            shape->setstrokeLineJoin(_strokeLineJoin);
        if (_strokeMiterLimitSet)
            shape->setstrokeMiterLimit(_strokeMiterLimit);
        if (_strokeDashArraySet)
            shape->setstrokeDashArray(_strokeDashArray);
        if (_strokeDashOffsetSet)
            shape->setstrokeDashOffset(_strokeDashOffset);
        if (ZkSvgVectorFillableShapeItem* fillable = asFillable(element)) {
            if (_fillSet)
                fillable->setfill(_fill);
            if (_fillOpacitySet)
                fillable->setfillOpacity(_fillOpacity);
            if (_fillRuleSet)
                fillable->setfillRule(_fillRule);
        }
    } else if (auto* text = qobject_cast<QQuickText*>(element)) {
        // A text element takes the fill as its colour; stored stroke values, fill opacity and fill
        // rule are passed over here without a warning.
        if (_fillSet)
            text->setColor(_fill);
        if (_textSet)
            text->setText(_text);
        if (_fontSet)
            text->setFont(_font);
    }
}

void ZkSvgVectorSubItemAlias::_onVisibleChanged()
{
    if (_item)
        _item->setVisible(isVisible());
}

void ZkSvgVectorSubItemAlias::_onZChanged()
{
    if (_item)
        _item->setZ(z());
}

void ZkSvgVectorSubItemAlias::_onOpacityChanged()
{
    // Recorded even with no element, so the opacity reaches the one resolved later.
    _opacitySet = true;
    if (_item)
        _item->setOpacity(opacity());
}

bool ZkSvgVectorSubItemAlias::contains(const QPointF& point) const
{
    if (!_item)
        return false;
    // The point arrives in alias coordinates and the element tests in its own, hence the mapping.
    // The element's shape decides the hit, not the alias's rectangle.
    return _item->contains(mapToItem(_item, point));
}

void ZkSvgVectorSubItemAlias::setuseAdvancedContains(bool value)
{
    if (value == _useAdvancedContains)
        return;
    _useAdvancedContains = value;
    if (_item) {
        if (auto* vector = qobject_cast<ZkSvgVectorInterface*>(_item))
            vector->setuseAdvancedContains(value);
        else
            qWarning() << "ZkSvgVectorSubItemAlias warning: can not set 'useAdvancedContain' of" << _item;
    }
    Q_EMIT useAdvancedContainsChanged();
}

void ZkSvgVectorSubItemAlias::sethitTestAreaMargin(double value)
{
    // Clamped before the comparison, so -5 after 0 counts as unchanged and emits nothing.
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _hitTestAreaMargin))
        return;
    _hitTestAreaMargin = value;
    if (_item) {
        if (auto* vector = qobject_cast<ZkSvgVectorInterface*>(_item))
            vector->sethitTestAreaMargin(value);
        else
            qWarning() << "ZkSvgVectorSubItemAlias warning: can not set 'hitTestAreaMargin' of" << _item;
    }
    Q_EMIT hitTestAreaMarginChanged();
}

void ZkSvgVectorSubItemAlias::setfill(const QColor& value)
{
    if (setStyle(_item, _fillSet, _fill, value, "fill", [&](QQuickItem* item) {
            // Fill has two kinds of taker, fillable shapes and text; a shape that can only be
            // stroked refuses it and causes the warning.
            if (ZkSvgVectorFillableShapeItem* fillable = asFillable(item)) {
                fillable->setfill(value);
                return true;
            }
            if (auto* text = qobject_cast<QQuickText*>(item)) {
                text->setColor(value);
                return true;
            }
            return false;
        }))
        Q_EMIT fillChanged();
}

void ZkSvgVectorSubItemAlias::setfillOpacity(double value)
{
    // The lambda captures this clamped value by reference, which works because setStyle() calls it
    // before returning.
    value = std::clamp(value, 0.0, 1.0);
    if (setStyle(_item, _fillOpacitySet, _fillOpacity, value, "fillOpacity", [&](QQuickItem* item) {
            ZkSvgVectorFillableShapeItem* fillable = asFillable(item);
            if (fillable)
                fillable->setfillOpacity(value);
            return fillable != nullptr;
        }))
        Q_EMIT fillOpacityChanged();
}

void ZkSvgVectorSubItemAlias::setfillRule(Qt::FillRule value)
{
    if (setStyle(_item, _fillRuleSet, _fillRule, value, "fillRule", [&](QQuickItem* item) {
            ZkSvgVectorFillableShapeItem* fillable = asFillable(item);
            if (fillable)
                fillable->setfillRule(value);
            return fillable != nullptr;
        }))
        Q_EMIT fillRuleChanged();
}

// The stroke family: every value goes to a shape item (fillable or not).
#define ZK_ALIAS_STROKE_SETTER(T, N, NORMALISE)                                                     \
    void ZkSvgVectorSubItemAlias::set##N(T value)                                                  \
    {                                                                                              \
        NORMALISE;                                                                                 \
        if (setStyle(_item, _##N##Set, _##N, value, #N, [&](QQuickItem* item) {                   \
                ZkSvgVectorShapeItem* shape = asShape(item);                                       \
                if (shape)                                                                         \
                    shape->set##N(value);                                                          \
                return shape != nullptr;                                                           \
            }))                                                                                    \
            Q_EMIT N##Changed();                                                                   \
    }

// The third argument runs on the parameter before it is compared, stored and forwarded: a
// strokeOpacity of 1.5 is kept as 1.0, and a following 1.2 is then no change. (void)0 leaves the
// value as given, so a negative strokeDashOffset passes through.
ZK_ALIAS_STROKE_SETTER(const QColor&, stroke, (void)0)
ZK_ALIAS_STROKE_SETTER(double, strokeOpacity, value = std::clamp(value, 0.0, 1.0))
ZK_ALIAS_STROKE_SETTER(double, strokeWidth, value = std::max(value, 0.0))
ZK_ALIAS_STROKE_SETTER(Qt::PenCapStyle, strokeLineCap, (void)0)
ZK_ALIAS_STROKE_SETTER(Qt::PenJoinStyle, strokeLineJoin, (void)0)
ZK_ALIAS_STROKE_SETTER(double, strokeMiterLimit, value = std::max(value, 0.0))
ZK_ALIAS_STROKE_SETTER(const QString&, strokeDashArray, (void)0)
ZK_ALIAS_STROKE_SETTER(double, strokeDashOffset, (void)0)

void ZkSvgVectorSubItemAlias::settext(const QString& value)
{
    // Text and font reach only a QQuickText element; any other kind gets the warning, and the
    // value waits for a later text element.
    if (setStyle(_item, _textSet, _text, value, "text", [&](QQuickItem* item) {
            auto* text = qobject_cast<QQuickText*>(item);
            if (text)
                text->setText(value);
            return text != nullptr;
        }))
        Q_EMIT textChanged();
}

void ZkSvgVectorSubItemAlias::setfont(const QFont& value)
{
    if (setStyle(_item, _fontSet, _font, value, "font", [&](QQuickItem* item) {
            auto* text = qobject_cast<QQuickText*>(item);
            if (text)
                text->setFont(value);
            return text != nullptr;
        }))
        Q_EMIT fontChanged();
}
