/*
 * Decides whether a drag belongs to one timeline item and turns its drop into a request for a new
 * instance; it also converts times between milliseconds and text. The drag carries a JSON object
 * whose key tells event from pattern and whose value is the order id. A drop passes from
 * handleDropEvent through the identity check in canHandleMimeData to handleMimeData, which emits a
 * signal and leaves creating the instance to the receiver.
 */
#include "eventstimeline/timelinedragndropmanager.h"

#include <QDropEvent>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "dragndrop/ZkBaseDropArea.h"
#include "eventstimeline/timelinejson.h"

const QString TimelineDragNDropManager::EVENTORPATTERN_MIMETYPE =
    QStringLiteral("application/vnd.ruvidevi.arbelo.eventstimeline.eventorpattern");
const QString TimelineDragNDropManager::EVENTORPATTERN_KEY_EVENT_IDENTITY = QStringLiteral("event");
const QString TimelineDragNDropManager::EVENTORPATTERN_KEY_PATTERN_IDENTITY = QStringLiteral("pattern");

// Each part is optional, so empty text matches too and parses to 0. Group 1 keeps its colon and
// group 3 its dot; parseTime strips both.
const QRegularExpression TimeFormatUtils::REGEXP_TIME_FORMAT(QStringLiteral("^(\\d+:)?(\\d{1,2})?(\\.\\d{1,3})?$"));

TimelineDragNDropManager::TimelineDragNDropManager(QObject* parent)
    : QObject(parent)
{
}

// The payload's JSON object; false when there is none.
static bool payloadObject(const QMimeData* mime, QJsonObject& object)
{
    if (!mime || !mime->hasFormat(TimelineDragNDropManager::EVENTORPATTERN_MIMETYPE)) {
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(mime->data(TimelineDragNDropManager::EVENTORPATTERN_MIMETYPE), &error);
    // The output object is assigned only past this check, so a caller's object stays as it was on
    // failure.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return false;
    }
    object = document.object();
    return true;
}

bool TimelineDragNDropManager::canHandleMimeData(const QMimeData* mime) const
{
    QJsonObject object;
    if (!_timelineItem || !payloadObject(mime, object)) {
        return false;
    }
    QString key;
    // The event key wins when both are present, the same order in which handleMimeData tests the
    // kinds.
    if (object.contains(EVENTORPATTERN_KEY_EVENT_IDENTITY)) {
        key = EVENTORPATTERN_KEY_EVENT_IDENTITY;
    } else if (object.contains(EVENTORPATTERN_KEY_PATTERN_IDENTITY)) {
        key = EVENTORPATTERN_KEY_PATTERN_IDENTITY;
    } else {
        return false;
    }
    return TimelineJson::integer(object.value(key), 0) == _timelineItem->orderId();
}

bool TimelineDragNDropManager::canHandleDragNDropEvent(ZkDropAreaEvent* event) const
{
    if (!event || !event->hasMimeData() || !event->rawEvent()) {
        return false;
    }
    return canHandleMimeData(event->rawEvent()->mimeData());
}

void TimelineDragNDropManager::handleDropEvent(ZkDropAreaEvent* event, double startDate)
{
    if (!event || !event->hasMimeData() || !event->rawEvent()) {
        return;
    }
    const QMimeData* mime = event->rawEvent()->mimeData();
    // handleMimeData looks only at the kind of payload, so the comparison with the item's order id
    // has to happen here first.
    if (canHandleMimeData(mime)) {
        handleMimeData(mime, startDate);
    }
}

void TimelineDragNDropManager::handleMimeData(const QMimeData* mime, double startDate)
{
    // Converting NaN or an infinity to an integer is undefined in C++, hence the test before the
    // cast. Finite dates go to the nearest millisecond: 1249.5 becomes 1250.
    if (!mime || !std::isfinite(startDate)) {
        return;
    }
    const qint64 date = qint64(std::round(startDate));
    if (isEventMimeDataType(mime)) {
        Q_EMIT createEventInstance(date);
    } else if (isPatternMimeDataType(mime)) {
        Q_EMIT createPatternInstance(date);
    }
}

bool TimelineDragNDropManager::isEventMimeDataType(const QMimeData* mime)
{
    QJsonObject object;
    return payloadObject(mime, object) && object.contains(EVENTORPATTERN_KEY_EVENT_IDENTITY);
}

bool TimelineDragNDropManager::isPatternMimeDataType(const QMimeData* mime)
{
    QJsonObject object;
    return payloadObject(mime, object) && object.contains(EVENTORPATTERN_KEY_PATTERN_IDENTITY);
}

// --- Time text --------------------------------------------------------------------------------

QString TimeFormatUtils::formatTime(qint64 ms, bool withMilliseconds)
{
    if (ms <= 0) {
        return withMilliseconds ? QStringLiteral("00:00.000") : QStringLiteral("00:00");
    }
    // The divisions cut off, they do not round: 3723004 ms gives 62 minutes, 3 seconds and 4
    // milliseconds, so "62:03.004". The width of 2 is a minimum, so 100 minutes and more print in
    // full.
    const qint64 minutes = ms / 60000;
    const qint64 seconds = (ms / 1000) % 60;
    const qint64 milliseconds = ms % 1000;
    if (withMilliseconds) {
        return QStringLiteral("%1:%2.%3")
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(seconds, 2, 10, QLatin1Char('0'))
            .arg(milliseconds, 3, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

qint64 TimeFormatUtils::parseTime(const QString& text)
{
    const QRegularExpressionMatch match = REGEXP_TIME_FORMAT.match(text);
    if (!match.hasMatch()) {
        return 0;
    }
    qint64 result = 0;
    const QString minutes = match.captured(1);
    if (!minutes.isEmpty()) {
        bool ok = false;
        // chopped(1) drops the colon. A count too large for int fails the conversion and adds
        // nothing, while the seconds and the fraction still count.
        const int value = minutes.chopped(1).toInt(&ok);
        result += qint64(ok ? value : 0) * 60000;
    }
    const QString seconds = match.captured(2);
    if (!seconds.isEmpty()) {
        // Seconds are not limited to 59: "90" gives 90000 ms.
        result += qint64(seconds.toInt()) * 1000;
    }
    const QString fraction = match.captured(3);
    if (!fraction.isEmpty()) {
        const QString digits = fraction.mid(1);
        int value = digits.toInt();
        // The digits are decimal places, so they are padded to three: ".5" becomes 500 and ".05"
        // becomes 50, where toInt() alone reads 5 for both.
        for (qsizetype i = digits.size(); i < 3; ++i) {
            value *= 10;
        }
        result += value;
    }
    return result;
}
