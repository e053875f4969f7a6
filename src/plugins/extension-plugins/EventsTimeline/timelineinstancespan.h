// The place of one instance on its line: x and width follow the instance's start and length and the
// scale's milliseconds per pixel. A zoom step moves every instance of a window; done here, it costs
// no script evaluation per instance.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>

class TimelineBackgroundItem;

class TimelineInstanceSpan : public QQuickItem
{
    Q_OBJECT
    // The scale whose zoom the span follows.
    Q_PROPERTY(TimelineBackgroundItem* scale_ READ scale_ WRITE setscale_ NOTIFY scale_Changed)
    Q_PROPERTY(double startMs READ startMs WRITE setstartMs NOTIFY startMsChanged)
    // Length in ms; negative: up to the right end of the line (the parent item).
    Q_PROPERTY(double lengthMs READ lengthMs WRITE setlengthMs NOTIFY lengthMsChanged)
    // A 16-pixel diamond centred on the start instead of a bar from it.
    Q_PROPERTY(bool diamond READ diamond WRITE setdiamond NOTIFY diamondChanged)
    // While held (dragged), x is left to whoever moves the item; once let go, until relayout().
    Q_PROPERTY(bool held READ held WRITE setheld NOTIFY heldChanged)
    // The scale's milliseconds per pixel (-1 without scale), and the start in pixels.
    Q_PROPERTY(double perPixel READ perPixel NOTIFY perPixelChanged)
    Q_PROPERTY(double startX READ startX NOTIFY startXChanged)

public:
    static constexpr double MINIMUM_WIDTH = 8;
    static constexpr double DIAMOND_SIZE = 16;

    explicit TimelineInstanceSpan(QQuickItem* parent = nullptr);

    TimelineBackgroundItem* scale_() const { return _scale; }
    void setscale_(TimelineBackgroundItem* value);
    double startMs() const { return _startMs; }
    void setstartMs(double value);
    double lengthMs() const { return _lengthMs; }
    void setlengthMs(double value);
    bool diamond() const { return _diamond; }
    void setdiamond(bool value);
    bool held() const { return _held; }
    void setheld(bool value);
    double perPixel() const { return _perPixel; }
    double startX() const { return _startX; }

    // Puts the item where its instance is, held or not (after a drag is sent).
    Q_INVOKABLE void relayout();

Q_SIGNALS:
    void scale_Changed();
    void startMsChanged();
    void lengthMsChanged();
    void diamondChanged();
    void heldChanged();
    void perPixelChanged();
    void startXChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Stores a changed value, signals it and lays the item out again.
    template <typename T>
    void _setAndLayout(T& member, T value, void (TimelineInstanceSpan::*changed)());
    void _layout(bool moveX);
    void _followParentWidth();

    QPointer<TimelineBackgroundItem> _scale;
    QMetaObject::Connection _scaleConnection;
    QMetaObject::Connection _parentConnection;
    double _startMs = 0;
    double _lengthMs = -1;
    bool _diamond = false;
    bool _held = false;
    double _perPixel = -1;
    double _startX = 0;
};
