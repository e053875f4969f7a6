// The time scale behind the lines of a timeline window: milliseconds mapped to the pixels of a
// zoomable, scrollable content, a time step chosen for the zoom, the tick marks of the visible
// part and the major ticks drawn as dashed vertical lines.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQuickItem>

#include "base/ZkCustomItemListModel.h"
#include "enums/ZkAbstractQmlEnumClass.h"

#include <algorithm>
#include <cmath>

// Doubles equal when their difference times 10^12 does not exceed the smaller magnitude.
inline bool timelineFuzzyEqual(double a, double b)
{
    // If one value is 0, the smaller magnitude is 0 and only an exact 0 is equal to it. 40 and
    // 40.0000001 differ, since 10^-7 * 10^12 = 100000 exceeds 40.
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

// The time steps a scale can take; values from THREE_MONTHS on have no length and are never chosen.
class TimeStep : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    // The values stand in ascending order of length. A new step belongs at its place in that order
    // and needs an entry in the length table of the TimelineBackgroundItem constructor, else it is
    // skipped when a step is chosen.
    enum Value {
        // Means that no step was found; its length is -1, so the choice passes over it.
        NONE = -1,
        SEC = 0,
        FIVE_SECS,
        TEN_SECS,
        HALF_MINUTE,
        MINUTE,
        FIVE_MINUTES,
        QUARTER_HOUR,
        HALF_HOUR,
        HOUR,
        THREE_HOURS,
        SIX_HOURS,
        HALF_DAY,
        DAY,
        EIGHTH_MONTH,
        QUARTER_MONTH,
        HALF_MONTH,
        MONTH,
        THREE_MONTHS,
        HALF_YEAR,
        YEAR,
        HALF_DECADE,
        DECADE,
        HALF_CENTURY,
        CENTURY,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(TimeStep)

public Q_SLOTS:
    static QList<TimeStep::Value> allValues() { return zkQmlEnumAllValues<TimeStep>(); }
};

// One tick of the scale.
class TimelineTickmark : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 dateTime READ dateTime NOTIFY dateTimeChanged)
    Q_PROPERTY(bool isMajorMark READ isMajorMark NOTIFY isMajorMarkChanged)

public:
    // The mark takes its values once; there are no setters, and a recomputation creates new marks
    // instead of moving old ones.
    TimelineTickmark(double position, qint64 dateTime, bool isMajorMark, QObject* parent = nullptr);

    double position() const { return _position; }
    qint64 dateTime() const { return _dateTime; }
    bool isMajorMark() const { return _isMajorMark; }

Q_SIGNALS:
    // This class does not emit the three signals, as the values stay fixed; they give the
    // properties a NOTIFY, without which QML warns about bindings to them.
    void positionChanged();
    void dateTimeChanged();
    void isMajorMarkChanged();

private:
    // Pixels from the left edge of the item, with the scroll offset already subtracted.
    double _position;
    // Milliseconds from the start of the content, a multiple of the sub step.
    qint64 _dateTime;
    bool _isMajorMark;
};

// The writable properties are the inputs: end time, content width and position, minimum distance
// and the look of the lines. View port times, step, distance and scale are derived from them, have
// private setters and are read-only for QML.
class TimelineBackgroundItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qint64 viewPortStartDateTime READ viewPortStartDateTime NOTIFY viewPortStartDateTimeChanged)
    Q_PROPERTY(qint64 viewPortEndDateTime READ viewPortEndDateTime NOTIFY viewPortEndDateTimeChanged)
    Q_PROPERTY(qint64 endTimeModel READ endTimeModel WRITE setendTimeModel NOTIFY endTimeModelChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* tickmarks READ tickmarksModel CONSTANT)
    Q_PROPERTY(QColor ticksColor READ ticksColor WRITE setticksColor NOTIFY ticksColorChanged)
    Q_PROPERTY(double ticksWidth READ ticksWidth WRITE setticksWidth NOTIFY ticksWidthChanged)
    Q_PROPERTY(double distanceMinBetweenTwoTicks READ distanceMinBetweenTwoTicks WRITE setdistanceMinBetweenTwoTicks
                   NOTIFY distanceMinBetweenTwoTicksChanged)
    Q_PROPERTY(double currentDistanceBetweenTwoTicks READ currentDistanceBetweenTwoTicks
                   NOTIFY currentDistanceBetweenTwoTicksChanged)
    Q_PROPERTY(TimeStep::Value currentTimeStep READ currentTimeStep NOTIFY currentTimeStepChanged)
    Q_PROPERTY(double contentWidth READ contentWidth WRITE setcontentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(double contentX READ contentX WRITE setcontentX NOTIFY contentXChanged)
    Q_PROPERTY(double currentMSecsPerPixel READ currentMSecsPerPixel NOTIFY currentMSecsPerPixelChanged)

public:
    static constexpr qint64 MSECS_IN_MINUTE = 60000;
    static constexpr qint64 MSECS_IN_HOUR = 3600000;
    // The constants are 64 bits wide because their products need it: 30 days are 2592000000 ms,
    // more than a 32-bit int can hold.
    static constexpr qint64 MSECS_IN_DAY = 86400000;

    explicit TimelineBackgroundItem(QQuickItem* parent = nullptr);
    ~TimelineBackgroundItem() override;

    qint64 viewPortStartDateTime() const { return _viewPortStartDateTime; }
    qint64 viewPortEndDateTime() const { return _viewPortEndDateTime; }
    qint64 endTimeModel() const { return _endTimeModel; }
    // Points to a member, so the address holds for the item's whole life and the property can be
    // CONSTANT; only the rows change.
    AbstractZkCustomItemListModel* tickmarksModel() { return &_tickmarks; }
    QList<TimelineTickmark*> tickmarks() const { return _tickmarks.toList(); }
    QColor ticksColor() const { return _ticksColor; }
    void setticksColor(const QColor& value);
    double ticksWidth() const { return _ticksWidth; }
    void setticksWidth(double value);
    double distanceMinBetweenTwoTicks() const { return _distanceMinBetweenTwoTicks; }
    void setdistanceMinBetweenTwoTicks(double value);
    double currentDistanceBetweenTwoTicks() const { return _currentDistanceBetweenTwoTicks; }
    TimeStep::Value currentTimeStep() const { return _currentTimeStep; }
    double contentWidth() const { return _contentWidth; }
    void setcontentWidth(double value);
    double contentX() const { return _contentX; }
    void setcontentX(double value);
    double currentMSecsPerPixel() const { return _currentMSecsPerPixel; }

    // Length in ms of a step, -1 for a step without one.
    qint64 stepLength(TimeStep::Value step) const { return _stepLengths.value(step, -1); }

    Q_INVOKABLE QString displayTimeMarkLabel(qint64 dateTime) const;
    // The scale is a parameter, so a QML binding that passes currentMSecsPerPixel is evaluated
    // again when the zoom changes.
    Q_INVOKABLE qint64 convertPixelsToMSecs(double pixels, double currentMSecsPerPixel) const;
    Q_INVOKABLE double convertMSecsToPixels(qint64 msecs, double currentMSecsPerPixel) const;
    qint64 roundTimeDownWithCurrentTimeStep(qint64 time) const;

    // For changes that move marks or alter the visible range; it leads to a repaint as well.
    void markDisplayedDataForRecomputation();
    // For changes to the look alone; the marks are kept.
    void markPaintNodeForUpdate();

public Q_SLOTS:
    // A slot as well: QML of this Qt version cannot write 64-bit properties.
    void setendTimeModel(qint64 value);

public:
    // Vertices of the dashed lines of the last paint (x, y pairs), for tests and tools.
    int paintedVertexCount() const { return _paintedVertexCount; }

Q_SIGNALS:
    void viewPortStartDateTimeChanged();
    void viewPortEndDateTimeChanged();
    void endTimeModelChanged();
    void ticksColorChanged();
    void ticksWidthChanged();
    void distanceMinBetweenTwoTicksChanged();
    void currentDistanceBetweenTwoTicksChanged();
    void currentTimeStepChanged();
    void contentWidthChanged();
    void contentXChanged();
    void currentMSecsPerPixelChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    // Runs ahead of updatePaintNode in a frame, which therefore finds the new marks.
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void _updateTimeStep();
    void _computeTimeTicks();
    void _setviewPortStartDateTime(qint64 value);
    void _setviewPortEndDateTime(qint64 value);
    void _setcurrentDistanceBetweenTwoTicks(double value);
    void _setcurrentMSecsPerPixel(double value);

    qint64 _viewPortStartDateTime = 0;
    // Stays -1 until a first range has been computed.
    qint64 _viewPortEndDateTime = -1;
    // Time in milliseconds that the full content width stands for.
    qint64 _endTimeModel = 0;
    // Holds major and minor marks; only the major ones are painted by this item, the others are
    // there for users of the model.
    ZkCustomItemListModel<TimelineTickmark> _tickmarks;
    QColor _ticksColor = QColor(0xff, 0, 0);
    double _ticksWidth = 1;
    // Lower limit in pixels for the distance between two major ticks when a step is chosen.
    double _distanceMinBetweenTwoTicks = 40;
    // Pixels taken by one whole step, and the spacing of the marks as long as there is no scale.
    double _currentDistanceBetweenTwoTicks = 40;
    TimeStep::Value _currentTimeStep = TimeStep::NONE;
    // A width that is not positive leaves step and scale untouched.
    double _contentWidth = -1;
    // Starts at -1, so that even a first setcontentX(0) counts as a change and triggers a
    // computation.
    double _contentX = -1;
    // A value of 0 or less means that there is no scale yet; code that divides by it has to check
    // first.
    double _currentMSecsPerPixel = -1;

    // Filled once in the constructor; a step missing here has the length -1.
    QHash<int, qint64> _stepLengths;
    QList<TimeStep::Value> _steps;
    // Raised when the marks are outdated, cleared by updatePolish. It stays raised while the item
    // is invisible.
    bool _recompute = false;
    // Raised when the vertices are outdated, cleared by updatePaintNode; a recomputation raises it
    // too.
    bool _repaint = false;
    int _paintedVertexCount = 0;
};
