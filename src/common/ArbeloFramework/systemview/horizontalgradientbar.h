#pragma once

#include <QColor>
#include <QList>
#include <QQuickItem>

// A horizontal colour ramp that repeats with a transparent gap and is shifted by `value`;
// animating `value` from 0 to 1 makes the ramps travel along the bar without a seam. One node and
// one buffer of 12 vertices serve the item's whole life; nothing is rebuilt while no property and
// no size changed.
class HorizontalGradientBar : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setvalue NOTIFY valueChanged)
    Q_PROPERTY(bool valueIsPixels READ valueIsPixels WRITE setvalueIsPixels NOTIFY valueIsPixelsChanged)
    Q_PROPERTY(double blank READ blank WRITE setblank NOTIFY blankChanged)
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY isCompletedChanged)

public:
    // One column of the strip: its x and the ramp's opacity there.
    struct Column
    {
        float x;
        float opacity;
    };

    explicit HorizontalGradientBar(QQuickItem* parent = nullptr);

    double value() const { return _value; }
    void setvalue(double value);
    bool valueIsPixels() const { return _valueIsPixels; }
    void setvalueIsPixels(bool value);
    double blank() const { return _blank; }
    void setblank(double value);
    QColor color() const { return _color; }
    void setcolor(const QColor& value);
    bool isCompleted() const { return _isCompleted; }

    // The six columns of a bar of that width (each drawn from y = 0 to the height); empty when
    // nothing can be drawn.
    static QList<Column> columns(float width, float blank, double value, bool valueIsPixels);

Q_SIGNALS:
    void valueChanged();
    void valueIsPixelsChanged();
    void blankChanged();
    void colorChanged();
    void isCompletedChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private Q_SLOTS:
    // One per property, as the property convention has it; its properties hold values, so they do
    // nothing.
    void _onvalueDestroyed(QObject*) {}
    void _onvalueIsPixelsDestroyed(QObject*) {}
    void _onblankDestroyed(QObject*) {}
    void _oncolorDestroyed(QObject*) {}
    void _onisCompletedDestroyed(QObject*) {}

private:
    void _changed();

    double _value = 0.0;
    bool _valueIsPixels = false;
    double _blank = 0.0;
    QColor _color = Qt::white;
    bool _isCompleted = false;
    bool _rebuild = true;
};
