// Text side of the style runtime: the chained text style, the text-behaviour enumeration and the
// text metrics that compute an elided copy of a text.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QObject>
#include <QQmlParserStatus>
#include <bitset>

// Both the initial _color of a style and what color() returns when no style in the chain sets a
// colour.
extern const QColor DEFAULT_SKETCH_TEXT_STYLE_COLOR;

// Carries the enumeration for Qt's meta-object system, so that QML can use its values by name; the
// class info marks it as not creatable there.
class SketchTextBehaviour : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("QML.Creatable", "false")
    Q_CLASSINFO("QML.UncreatableReason", "Enum type")
public:
    enum Value { AutoWidth = 0, AutoHeight = 1, FixedSize = 2 };
    Q_ENUM(Value)
    using QObject::QObject;
};

// One node of a style chain. A property counts as set here only while its _overridden bit is set;
// otherwise the parent in textStyle decides, then the parent's parent. textBehaviour and
// resetBindings lie outside this scheme and are not inherited.
class SketchTextStyle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SketchTextBehaviour::Value textBehaviour READ textBehaviour WRITE settextBehaviour NOTIFY textBehaviourChanged)
    Q_PROPERTY(bool resetBindings READ resetBindings WRITE setresetBindings NOTIFY resetBindingsChanged)
    Q_PROPERTY(SketchTextStyle* textStyle READ textStyle WRITE settextStyle NOTIFY textStyleChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setopacity RESET resetopacity NOTIFY opacityChanged)
    Q_PROPERTY(QColor color READ color WRITE setcolor RESET resetcolor NOTIFY colorChanged)
    Q_PROPERTY(QFont font READ font WRITE setfont RESET resetfont NOTIFY fontChanged)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE sethorizontalAlignment RESET resethorizontalAlignment NOTIFY horizontalAlignmentChanged)
    Q_PROPERTY(int verticalAlignment READ verticalAlignment WRITE setverticalAlignment RESET resetverticalAlignment NOTIFY verticalAlignmentChanged)
    Q_PROPERTY(int lineHeightMode READ lineHeightMode WRITE setlineHeightMode RESET resetlineHeightMode NOTIFY lineHeightModeChanged)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setlineHeight RESET resetlineHeight NOTIFY lineHeightChanged)

public:
    // The seven chained properties, in declaration order.
    enum Chained {
        // These values index both _overridden and TEXT_STYLE_SIGNALS in the .cpp file, so a new or
        // moved entry needs the same change in that table.
        Opacity, Color, Font, HorizontalAlignment, VerticalAlignment, LineHeightMode, LineHeight,
        // Must stay last: with Opacity at 0 and LineHeight at 6 it is 7, the size of the bitset
        // and of the signal table.
        ChainedCount
    };

    explicit SketchTextStyle(QObject* parent = nullptr);

    SketchTextBehaviour::Value textBehaviour() const { return _textBehaviour; }
    bool resetBindings() const { return _resetBindings; }
    SketchTextStyle* textStyle() const { return _textStyle; }

    // The seven getters return the value resolved through the chain, which need not be this
    // object's field.
    double opacity() const;
    QColor color() const;
    QFont font() const;
    int horizontalAlignment() const;
    int verticalAlignment() const;
    int lineHeightMode() const;
    double lineHeight() const;

    void settextBehaviour(SketchTextBehaviour::Value value);
    // Each change of the flag, whichever way, resets all seven chained properties.
    void setresetBindings(bool value);
    // Refuses (with a warning) a style that would make this one its own ancestor.
    void settextStyle(SketchTextStyle* style);
    void setopacity(double value);
    void setcolor(const QColor& value);
    void setfont(const QFont& value);
    void sethorizontalAlignment(int value);
    void setverticalAlignment(int value);
    void setlineHeightMode(int value);
    void setlineHeight(double value);

    // These are the RESET functions of the properties; QML calls them when undefined is assigned.
    // The property then follows the parent again.
    void resetopacity() { _reset(Opacity); }
    void resetcolor() { _reset(Color); }
    void resetfont() { _reset(Font); }
    void resethorizontalAlignment() { _reset(HorizontalAlignment); }
    void resetverticalAlignment() { _reset(VerticalAlignment); }
    void resetlineHeightMode() { _reset(LineHeightMode); }
    void resetlineHeight() { _reset(LineHeight); }

Q_SIGNALS:
    void textBehaviourChanged();
    void resetBindingsChanged();
    void textStyleChanged();
    // From here on the signals mean that the resolved value may have changed. A parent's signal is
    // passed on even where this style overrides the property.
    void opacityChanged();
    void colorChanged();
    void fontChanged();
    void horizontalAlignmentChanged();
    void verticalAlignmentChanged();
    void lineHeightModeChanged();
    void lineHeightChanged();

private Q_SLOTS:
    void _onTextStyleDestroyed();

private:
    const SketchTextStyle* _source(Chained property) const;
    void _reset(Chained property);
    void _emitInherited();
    // The body is in the .cpp file beside the setters that instantiate it, so a call from another
    // source file would not link by itself.
    template <typename T>
    void _set(Chained property, T SketchTextStyle::*slot, const T& value);

    SketchTextBehaviour::Value _textBehaviour = SketchTextBehaviour::AutoWidth;
    bool _resetBindings = false;
    // Not owned. The destroyed() connection clears it, so it does not outlast the parent.
    SketchTextStyle* _textStyle = nullptr;
    // Bit p set means that the field of property p is valid here; clear means that the getter
    // passes this style by.
    std::bitset<ChainedCount> _overridden;
    // This and the next six fields are read only while their bit is set, and may hold an old value
    // after a reset.
    double _opacity = 1.0;
    QColor _color;
    QFont _font;
    int _horizontalAlignment = Qt::AlignLeft;
    int _verticalAlignment = Qt::AlignTop;
    int _lineHeightMode = 0;
    double _lineHeight = 1.0;
};

// Turns font, text, elide mode and width into two read-only results, truncated and elidedText. It
// is a QQmlParserStatus so that the first computation can wait until all declared properties have
// been assigned.
class SketchTextMetrics : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QFont font READ font WRITE setfont NOTIFY fontChanged)
    Q_PROPERTY(QString text READ text WRITE settext NOTIFY textChanged)
    Q_PROPERTY(Qt::TextElideMode elide READ elide WRITE setelide NOTIFY elideChanged)
    Q_PROPERTY(double elideWidth READ elideWidth WRITE setelideWidth NOTIFY elideWidthChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY truncatedChanged)
    Q_PROPERTY(QString elidedText READ elidedText NOTIFY elidedTextChanged)

public:
    explicit SketchTextMetrics(QObject* parent = nullptr);

    QFont font() const { return _font; }
    QString text() const { return _text; }
    Qt::TextElideMode elide() const { return _elide; }
    double elideWidth() const { return _elideWidth; }
    bool truncated() const { return _truncated; }
    QString elidedText() const { return _elidedText; }

    void setfont(const QFont& value);
    void settext(const QString& value);
    void setelide(Qt::TextElideMode value);
    void setelideWidth(double value);

    // Pure virtual in the base, so it must exist, but nothing has to happen before the properties
    // are set.
    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void fontChanged();
    void textChanged();
    void elideChanged();
    void elideWidthChanged();
    void truncatedChanged();
    void elidedTextChanged();

private:
    void _update();
    void _setResult(bool truncated, const QString& elided);

    QFont _font;
    QString _text;
    // With ElideLeft and a width of 0, a text with any visible width counts as truncated until
    // elideWidth is set.
    Qt::TextElideMode _elide = Qt::ElideLeft;
    double _elideWidth = 0.0;
    bool _truncated = false;
    QString _elidedText;
    // Must stay declared after _font: the constructor builds it from _font, and members are
    // initialised in declaration order.
    QFontMetricsF _metrics;
    // While false, _update() returns at once and both results keep their initial values.
    bool _complete = false;
};
