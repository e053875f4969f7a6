/*
 * Declares what the observer shows of a value: the decoders to choose from, the value with its
 * times, and the sorted history. A value is fed through update(), and views follow the NOTIFY
 * signals of read-only properties. The full value and the display copy are kept side by side, and
 * a null copy means that the value is shown whole. Only the sort direction of the history is a
 * property that QML can write.
 */
#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariant>

#include "base/ZkSortFilterProxyModel.h"
#include "document/system/systemviewbaseio.h"
#include "enums/ZkAbstractQmlEnumClass.h"

// The decoders of DATA values.
class DataDecoderType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    // A new decoder also needs a case in enumToString, or it is listed as unknown.
    enum Value { BINARY = 0, TEXT = 1, ZMSG = 2, PROTOBUF = 3 };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(DataDecoderType)

public:
    QString enumToString(int value) override;

public Q_SLOTS:
    static QList<DataDecoderType::Value> allValues() { return zkQmlEnumAllValues<DataDecoderType>(); }
};

// The decoders of STRING values.
class StringDecoderType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    // These numbers are what enumToString receives, so its cases must cover each of them.
    enum Value { PLAIN_TEXT = 0, JSON = 1, XML = 2, MARKDOWN = 3, RICH_TEXT = 4 };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(StringDecoderType)

public:
    QString enumToString(int value) override;

public Q_SLOTS:
    static QList<StringDecoderType::Value> allValues() { return zkQmlEnumAllValues<StringDecoderType>(); }
};

// One observed value: when it came, its type, its full value and its shorter display copy.
class ObservedValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString time READ time NOTIFY timeChanged)
    Q_PROPERTY(IOValueType::Value type READ type NOTIFY typeChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool valueIsNull READ valueIsNull NOTIFY valueIsNullChanged)
    Q_PROPERTY(bool valueIsEmpty READ valueIsEmpty NOTIFY valueIsEmptyChanged)
    Q_PROPERTY(QVariant displayedValue READ displayedValue NOTIFY displayedValueChanged)
    Q_PROPERTY(QVariant displayedValueIsTruncated READ displayedValueIsTruncated NOTIFY displayedValueIsTruncatedChanged)
    Q_PROPERTY(QString timestampOmbStr READ timestampOmbStr NOTIFY timestampOmbStrChanged)
    Q_PROPERTY(bool hasOmbTimestamp READ hasOmbTimestamp NOTIFY hasOmbTimestampChanged)

public:
    // A null displayCopy stands for a value short enough to show as it is. The signals of this
    // first update reach no one, as nothing can be connected yet.
    ObservedValue(IOValueType::Value type, const QVariant& value, const QVariant& displayCopy, const QDateTime& arrival,
                  qint64 timestampOmb, QObject* parent = nullptr);

    // Local time of arrival as text, empty until a valid arrival has been given.
    QString time() const { return _time; }
    IOValueType::Value type() const { return _type; }
    QVariant value() const { return _value; }
    bool valueIsNull() const { return _value.isNull(); }
    bool valueIsEmpty() const;
    // Falls back to the full value, so a view can bind to this one without asking whether a copy
    // exists.
    QVariant displayedValue() const { return _displayCopy.isNull() ? _value : _displayCopy; }
    // Follows from the copy's presence, not from a comparison of lengths: a copy equal to the
    // value still counts as truncated.
    QVariant displayedValueIsTruncated() const { return !_displayCopy.isNull(); }
    // In microseconds, or NO_TIMESTAMP. It is not a property: QML gets the text and
    // hasOmbTimestamp instead.
    qint64 timestampOmb() const { return _timestampOmb; }
    // There is a text even without a timestamp, made from NO_TIMESTAMP, so hasOmbTimestamp has to
    // be asked before showing it.
    QString timestampOmbStr() const { return _timestampOmbStr; }
    bool hasOmbTimestamp() const { return _timestampOmb != SystemViewBaseIO::NO_TIMESTAMP; }

    // Replaces the whole observation, the copy included: passing a null copy drops the previous
    // one. Signals are sent while the fields change one after another, so a slot on typeChanged
    // still reads the old value.
    void update(IOValueType::Value type, const QVariant& value, const QVariant& displayCopy, const QDateTime& arrival,
                qint64 timestampOmb);

Q_SIGNALS:
    void timeChanged();
    void typeChanged();
    void valueChanged();
    void timestampOmbChanged();
    void timestampOmbStrChanged();
    void hasOmbTimestampChanged();
    // Sent with each valueChanged, even when the answer is the same as before; so is
    // valueIsEmptyChanged.
    void valueIsNullChanged();
    void valueIsEmptyChanged();
    void displayedValueChanged();
    void displayedValueIsTruncatedChanged();

private:
    QString _time;
    IOValueType::Value _type = IOValueType::UNKNOWN;
    QVariant _value;
    QVariant _displayCopy;
    qint64 _timestampOmb = SystemViewBaseIO::NO_TIMESTAMP;
    // Kept rather than computed on demand, so that update() can tell whether the text changed.
    QString _timestampOmbStr;
};

// The observer's current value, with its decoder choices and the size note of its tooltip.
class CurrentObservedValue : public ObservedValue
{
    Q_OBJECT
    Q_PROPERTY(DataDecoderType::Value selectedDataDecoderType READ selectedDataDecoderType NOTIFY selectedDataDecoderTypeChanged)
    Q_PROPERTY(StringDecoderType::Value selectedStringDecoderType READ selectedStringDecoderType NOTIFY selectedStringDecoderTypeChanged)
    Q_PROPERTY(QString tooltipPrefix READ tooltipPrefix NOTIFY tooltipPrefixChanged)
    Q_PROPERTY(bool hasTooltipPrefix READ hasTooltipPrefix NOTIFY hasTooltipPrefixChanged)

public:
    using ObservedValue::ObservedValue;

    // The choice outlives the values: update() does not reset it, so the next value is shown with
    // the same decoder.
    DataDecoderType::Value selectedDataDecoderType() const { return _data; }
    void setselectedDataDecoderType(DataDecoderType::Value value);
    StringDecoderType::Value selectedStringDecoderType() const { return _string; }
    void setselectedStringDecoderType(StringDecoderType::Value value);
    QString tooltipPrefix() const { return _tooltipPrefix; }
    // Derived from the text, so its signal is sent only when the prefix goes from empty to filled
    // or back.
    bool hasTooltipPrefix() const { return !_tooltipPrefix.isEmpty(); }

    // Hides the base method and does not override it: a call through an ObservedValue pointer runs
    // the base version and leaves the prefix as it was. The inherited constructors do the same, so
    // the prefix starts empty.
    void update(IOValueType::Value type, const QVariant& value, const QVariant& displayCopy, const QString& tooltipPrefix,
                const QDateTime& arrival, qint64 timestampOmb);

Q_SIGNALS:
    void selectedDataDecoderTypeChanged();
    void selectedStringDecoderTypeChanged();
    void tooltipPrefixChanged();
    void hasTooltipPrefixChanged();

private:
    DataDecoderType::Value _data = DataDecoderType::BINARY;
    StringDecoderType::Value _string = StringDecoderType::PLAIN_TEXT;
    QString _tooltipPrefix;
};

// The history in arrival order, oldest or newest first.
class QmlSortFilterDateOrder : public ZkSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(bool mostRecentFirst READ mostRecentFirst WRITE setmostRecentFirst NOTIFY mostRecentFirstChanged)

public:
    explicit QmlSortFilterDateOrder(QObject* parent = nullptr);

    bool mostRecentFirst() const { return _mostRecentFirst; }
    // Asking for the current direction does nothing, neither a new sort nor a signal.
    void setmostRecentFirst(bool value);

Q_SIGNALS:
    void mostRecentFirstChanged();

protected:
    // Accepts every row: this proxy only sorts.
    bool filterAccepts(QObject* item, int sourceRow) const override;
    // Ignores the items and compares the source rows, so two values that arrived in the same
    // millisecond keep their order.
    bool isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const override;

private:
    // Must agree with the ascending order set in the constructor: the setter returns early on an
    // equal value and would not correct a mismatch.
    bool _mostRecentFirst = false;
};
