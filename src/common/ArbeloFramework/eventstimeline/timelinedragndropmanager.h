#pragma once

#include <QMimeData>
#include <QObject>
#include <QRegularExpression>
#include <QString>

#include "eventstimeline/abstracttimelineitem.h"
#include "properties/ZkPropertyHelpers.h"

class ZkDropAreaEvent;

// The drop target of one timeline line: it accepts only the drag of its own event or pattern and
// asks for an instance at the drop's time.
class TimelineDragNDropManager : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(AbstractTimelineItem*, timelineItem)

public:
    static const QString EVENTORPATTERN_MIMETYPE;
    static const QString EVENTORPATTERN_KEY_EVENT_IDENTITY;
    static const QString EVENTORPATTERN_KEY_PATTERN_IDENTITY;

    explicit TimelineDragNDropManager(QObject* parent = nullptr);

    Q_INVOKABLE bool canHandleDragNDropEvent(ZkDropAreaEvent* event) const;
    bool canHandleMimeData(const QMimeData* mime) const;
    Q_INVOKABLE void handleDropEvent(ZkDropAreaEvent* event, double startDate);
    void handleMimeData(const QMimeData* mime, double startDate);

    static bool isEventMimeDataType(const QMimeData* mime);
    static bool isPatternMimeDataType(const QMimeData* mime);

Q_SIGNALS:
    void createEventInstance(qint64 date);
    void createPatternInstance(qint64 date);
};

// Timeline times (ms) as "mm:ss.zzz" text and back.
class TimeFormatUtils
{
public:
    static const QRegularExpression REGEXP_TIME_FORMAT;

    // Minutes (never folded into hours), seconds and, when asked, milliseconds; "00:00.000" for
    // 0 and less.
    static QString formatTime(qint64 ms, bool withMilliseconds);
    // Text matching "^(\d+:)?(\d{1,2})?(\.\d{1,3})?$"; 0 for any other text.
    static qint64 parseTime(const QString& text);
};
