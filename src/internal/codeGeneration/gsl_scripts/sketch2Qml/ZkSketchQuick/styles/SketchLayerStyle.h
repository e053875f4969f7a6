// Layer style of the design-generated screens: opacity, border and fill of one vector layer.
// Each styling property is either pinned (set on this style) or inherited along the chain of
// `layerStyle` references, ending at the built-in defaults.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <bitset>

extern const QColor DEFAULT_SKETCH_LAYER_STYLE_BORDER_COLOR;
extern const QString DEFAULT_SKETCH_LAYER_STYLE_BORDER_DASHPATTERN;
extern const QColor DEFAULT_SKETCH_LAYER_STYLE_FILL_COLOR;

// Carries the enum into the meta-object system, so that properties and QML can use its values by
// name.
class SketchBorderPosition : public QObject
{
    Q_OBJECT
public:
    // For a border 4 wide, Center puts 2 on each side of the outline, Inside all 4 within it and
    // Outside all 4 beyond it. Zero means Center, so a zero-initialised value is not the style
    // default, which is Inside.
    enum Value { Center = 0, Inside = 1, Outside = 2 };
    Q_ENUM(Value)
    using QObject::QObject;
};

class SketchLayerStyle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool resetBindings READ resetBindings WRITE setresetBindings NOTIFY resetBindingsChanged)
    Q_PROPERTY(SketchLayerStyle* layerStyle READ layerStyle WRITE setlayerStyle NOTIFY layerStyleChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setopacity RESET resetopacity NOTIFY opacityChanged)
    Q_PROPERTY(SketchBorderPosition::Value borderPosition READ borderPosition WRITE setborderPosition RESET resetborderPosition NOTIFY borderPositionChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setborderColor RESET resetborderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderOpacity READ borderOpacity WRITE setborderOpacity RESET resetborderOpacity NOTIFY borderOpacityChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setborderWidth RESET resetborderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(Qt::PenCapStyle borderLineCap READ borderLineCap WRITE setborderLineCap RESET resetborderLineCap NOTIFY borderLineCapChanged)
    Q_PROPERTY(Qt::PenJoinStyle borderLineJoin READ borderLineJoin WRITE setborderLineJoin RESET resetborderLineJoin NOTIFY borderLineJoinChanged)
    Q_PROPERTY(double borderMiterLimit READ borderMiterLimit WRITE setborderMiterLimit RESET resetborderMiterLimit NOTIFY borderMiterLimitChanged)
    Q_PROPERTY(QString borderDashPattern READ borderDashPattern WRITE setborderDashPattern RESET resetborderDashPattern NOTIFY borderDashPatternChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setfillColor RESET resetfillColor NOTIFY fillColorChanged)
    Q_PROPERTY(double fillOpacity READ fillOpacity WRITE setfillOpacity RESET resetfillOpacity NOTIFY fillOpacityChanged)
    Q_PROPERTY(Qt::FillRule fillRule READ fillRule WRITE setfillRule RESET resetfillRule NOTIFY fillRuleChanged)

public:
    // The twelve styling properties, in declaration order.
    enum Styling {
        // Each value is both a bit number in _pinned and an index into LAYER_STYLE_SIGNALS. A new
        // property has to take the same place in both lists, or setting it would emit another
        // property's signal.
        Opacity, BorderPosition, BorderColor, BorderOpacity, BorderWidth, BorderLineCap,
        BorderLineJoin, BorderMiterLimit, BorderDashPattern, FillColor, FillOpacity, FillRule,
        // Has to stay last: it sizes the pin set and the signal table and ends the loops over all
        // properties. A value added here without a table entry would leave a null signal pointer
        // at the table's end.
        StylingCount
    };

    explicit SketchLayerStyle(QObject* parent = nullptr);

    bool resetBindings() const { return _resetBindings; }
    // Not owned: setting the link does not reparent the other style or prolong its life. When that
    // style is destroyed, the pointer goes back to null.
    SketchLayerStyle* layerStyle() const { return _layerStyle; }
    // Speaks of this style alone; a property whose value comes from further up the chain gives
    // false.
    bool isPinned(Styling property) const { return _pinned.test(property); }

    // The styling getters store no resolved value; each call walks the chain again, so the result
    // is current even before any change signal has arrived.
    double opacity() const;
    SketchBorderPosition::Value borderPosition() const;
    QColor borderColor() const;
    double borderOpacity() const;
    double borderWidth() const;
    Qt::PenCapStyle borderLineCap() const;
    Qt::PenJoinStyle borderLineJoin() const;
    double borderMiterLimit() const;
    QString borderDashPattern() const;
    QColor fillColor() const;
    double fillOpacity() const;
    Qt::FillRule fillRule() const;

    void setresetBindings(bool value);
    // Refuses (with a warning) a style that would make this one its own ancestor.
    void setlayerStyle(SketchLayerStyle* style);
    // Reading back may differ from what was written: the opacities are limited to 0..1, and border
    // width and miter limit are raised to 0 if negative.
    void setopacity(double value);
    void setborderPosition(SketchBorderPosition::Value value);
    void setborderColor(const QColor& value);
    void setborderOpacity(double value);
    void setborderWidth(double value);
    void setborderLineCap(Qt::PenCapStyle value);
    void setborderLineJoin(Qt::PenJoinStyle value);
    void setborderMiterLimit(double value);
    void setborderDashPattern(const QString& value);
    void setfillColor(const QColor& value);
    void setfillOpacity(double value);
    void setfillRule(Qt::FillRule value);

    // QML calls a property's RESET function when undefined is assigned to it, so that assignment
    // hands the property back to the chain.
    void resetopacity() { _reset(Opacity); }
    void resetborderPosition() { _reset(BorderPosition); }
    void resetborderColor() { _reset(BorderColor); }
    void resetborderOpacity() { _reset(BorderOpacity); }
    void resetborderWidth() { _reset(BorderWidth); }
    void resetborderLineCap() { _reset(BorderLineCap); }
    void resetborderLineJoin() { _reset(BorderLineJoin); }
    void resetborderMiterLimit() { _reset(BorderMiterLimit); }
    void resetborderDashPattern() { _reset(BorderDashPattern); }
    void resetfillColor() { _reset(FillColor); }
    void resetfillOpacity() { _reset(FillOpacity); }
    void resetfillRule() { _reset(FillRule); }

Q_SIGNALS:
    void resetBindingsChanged();
    void layerStyleChanged();
    // A styling signal means "read again", not "the value differs": resets and new links emit
    // without comparing, and a linked style's signal is passed on even for a property pinned here.
    void opacityChanged();
    void borderPositionChanged();
    void borderColorChanged();
    void borderOpacityChanged();
    void borderWidthChanged();
    void borderLineCapChanged();
    void borderLineJoinChanged();
    void borderMiterLimitChanged();
    void borderDashPatternChanged();
    void fillColorChanged();
    void fillOpacityChanged();
    void fillRuleChanged();

private Q_SLOTS:
    void _onLayerStyleDestroyed();

private:
    // The style whose value of `property` counts: the first pinned one along the chain, or null
    // when the built-in default applies.
    const SketchLayerStyle* _source(Styling property) const;
    void _reset(Styling property);
    void _emitUnpinned();
    // Defined in the source file, so it can be instantiated only there; a setter moved inline into
    // this header would not find the definition.
    template <typename T>
    void _set(Styling property, T SketchLayerStyle::*slot, const T& value);

    // Holds the last value written, so that the setter can recognise a change. True does not mean
    // that nothing is pinned, since properties may have been set after the flag changed.
    bool _resetBindings = false;
    SketchLayerStyle* _layerStyle = nullptr;
    // Starts with all bits clear, so a new style inherits everything. A member below counts only
    // while its bit is set, and the bit is set together with a fresh value, so the initial values
    // never reach a getter's caller.
    std::bitset<StylingCount> _pinned;
    double _opacity = 1.0;
    SketchBorderPosition::Value _borderPosition = SketchBorderPosition::Inside;
    // This colour, the dash pattern and the fill colour get their initial values in the
    // constructor, from the shared default constants.
    QColor _borderColor;
    double _borderOpacity = 1.0;
    double _borderWidth = 1.0;
    Qt::PenCapStyle _borderLineCap = Qt::FlatCap;
    Qt::PenJoinStyle _borderLineJoin = Qt::SvgMiterJoin;
    double _borderMiterLimit = 4.0;
    QString _borderDashPattern;
    QColor _fillColor;
    double _fillOpacity = 1.0;
    Qt::FillRule _fillRule = Qt::OddEvenFill;
};
