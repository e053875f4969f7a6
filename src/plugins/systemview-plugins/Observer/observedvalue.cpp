/*
 * Compares each new observation with what is held and signals the differences, so that views bound
 * to the properties refresh no more than they need. ObservedValue::update does this for the value,
 * its times and its display copy; CurrentObservedValue adds the tooltip prefix and the decoder
 * choices, which an update leaves alone. The proxy orders the history by source row and turns it
 * round by sort order alone.
 */
#include "observedvalue.h"

namespace {
// Gives the time of day without the date, such as "09:05:07.042", so equal times on different days
// read the same. An invalid time gives an empty text.
QString observerTimeText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}
} // namespace

QString DataDecoderType::enumToString(int value)
{
    switch (value) {
    case BINARY:
        return tr("Binary");
    case TEXT:
        return tr("Text");
    case ZMSG:
        return tr("ZeroMQ");
    case PROTOBUF:
        return tr("Protobuf");
    default:
        return tr("Unknown decoder type");
    }
}

QString StringDecoderType::enumToString(int value)
{
    switch (value) {
    case PLAIN_TEXT:
        return tr("Plain text");
    case JSON:
        return tr("JSON");
    case XML:
        return tr("XML");
    case MARKDOWN:
        return tr("Markdown");
    case RICH_TEXT:
        return tr("Rich text");
    default:
        return tr("Unknown decoder type");
    }
}

ObservedValue::ObservedValue(IOValueType::Value type, const QVariant& value, const QVariant& displayCopy,
                             const QDateTime& arrival, qint64 timestampOmb, QObject* parent)
    : QObject(parent)
{
    // The text for the initial NO_TIMESTAMP is set first, because update() skips the timestamp
    // when it is passed that same value, and the text would stay empty.
    _timestampOmbStr = observerTimeText(QDateTime::fromMSecsSinceEpoch(_timestampOmb / 1000));
    update(type, value, displayCopy, arrival, timestampOmb);
}

bool ObservedValue::valueIsEmpty() const
{
    if (_value.isNull())
        return true;
    // Among values that are not null, only an empty string is empty: the number 0 or an empty byte
    // array is not.
    return _value.typeId() == QMetaType::QString && _value.toString().isEmpty();
}

void ObservedValue::update(IOValueType::Value type, const QVariant& value, const QVariant& displayCopy,
                           const QDateTime& arrival, qint64 timestampOmb)
{
    // Both are noted before any field changes, for the comparison at the end.
    const QVariant previousDisplayed = displayedValue();
    const bool previousCopyWasNull = _displayCopy.isNull();
    if (type != _type) {
        _type = type;
        Q_EMIT typeChanged();
    }
    // Equality alone is not enough, as QVariant compares numbers across types: the int 1 equals
    // the double 1.0, yet the type held has changed.
    if (value != _value || value.isNull() != _value.isNull() || value.typeId() != _value.typeId()) {
        _value = value;
        Q_EMIT valueChanged();
        Q_EMIT valueIsNullChanged();
        Q_EMIT valueIsEmptyChanged();
    }
    if (timestampOmb != _timestampOmb) {
        const bool had = hasOmbTimestamp();
        _timestampOmb = timestampOmb;
        Q_EMIT timestampOmbChanged();
        // The timestamp is in microseconds. 1500 and 1900 both fall in millisecond 1, so going
        // from one to the other changes the number but not the text.
        const QString text = observerTimeText(QDateTime::fromMSecsSinceEpoch(timestampOmb / 1000));
        if (text != _timestampOmbStr) {
            _timestampOmbStr = text;
            Q_EMIT timestampOmbStrChanged();
        }
        if (had != hasOmbTimestamp())
            Q_EMIT hasOmbTimestampChanged();
    }
    _displayCopy = displayCopy;
    // An invalid arrival keeps the time shown before.
    if (arrival.isValid()) {
        const QString text = observerTimeText(arrival);
        if (text != _time) {
            _time = text;
            Q_EMIT timeChanged();
        }
    }
    // A copy that appears or goes away changes the truncated flag too. Otherwise only a different
    // displayed value is signalled.
    if (previousCopyWasNull != _displayCopy.isNull()) {
        Q_EMIT displayedValueChanged();
        Q_EMIT displayedValueIsTruncatedChanged();
    } else if (displayedValue() != previousDisplayed) {
        Q_EMIT displayedValueChanged();
    }
}

void CurrentObservedValue::setselectedDataDecoderType(DataDecoderType::Value value)
{
    if (value == _data)
        return;
    _data = value;
    Q_EMIT selectedDataDecoderTypeChanged();
}

void CurrentObservedValue::setselectedStringDecoderType(StringDecoderType::Value value)
{
    if (value == _string)
        return;
    _string = value;
    Q_EMIT selectedStringDecoderTypeChanged();
}

void CurrentObservedValue::update(IOValueType::Value type, const QVariant& value, const QVariant& displayCopy,
                                  const QString& tooltipPrefix, const QDateTime& arrival, qint64 timestampOmb)
{
    // The base part comes first, so slots on the prefix signals already read the new value.
    ObservedValue::update(type, value, displayCopy, arrival, timestampOmb);
    if (tooltipPrefix != _tooltipPrefix) {
        const bool had = hasTooltipPrefix();
        _tooltipPrefix = tooltipPrefix;
        Q_EMIT tooltipPrefixChanged();
        if (had != hasTooltipPrefix())
            Q_EMIT hasTooltipPrefixChanged();
    }
}

QmlSortFilterDateOrder::QmlSortFilterDateOrder(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
    setSortOrder(Qt::AscendingOrder);
}

void QmlSortFilterDateOrder::setmostRecentFirst(bool value)
{
    if (value == _mostRecentFirst)
        return;
    _mostRecentFirst = value;
    // isLessThan stays as it is; the order alone reverses, so rows 0, 1, 2 show as 2, 1, 0.
    setSortOrder(value ? Qt::DescendingOrder : Qt::AscendingOrder);
    Q_EMIT mostRecentFirstChanged();
}

bool QmlSortFilterDateOrder::filterAccepts(QObject* item, int sourceRow) const
{
    Q_UNUSED(item)
    Q_UNUSED(sourceRow)
    return true;
}

bool QmlSortFilterDateOrder::isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const
{
    Q_UNUSED(item1)
    Q_UNUSED(item2)
    return sourceRow1 < sourceRow2;
}
