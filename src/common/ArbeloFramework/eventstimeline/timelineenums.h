#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"
// Temporality and Operator, shared with the framework's global enums.
#include "global/arbeloenums.h"

// The enumerations of the events timeline, each a process-wide QML singleton. In the timeline's
// JSON a value is written as its key ("IMMEDIATE") and read back by exact comparison with the
// keys; a text naming no key reads as -1.

// What an item, a line or an instance of the timeline is.
class TimelineItemType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value { EVENT = 0, PATTERN = 1, REF_EVENT = 2 };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(TimelineItemType)

public Q_SLOTS:
    static QList<TimelineItemType::Value> allValues() { return zkQmlEnumAllValues<TimelineItemType>(); }
};

// The kind of an effect.
class EffectType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value { IOP = 0, SERVICE = 1, MAPPING = 2, AGENTONOFF = 3 };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(EffectType)

public Q_SLOTS:
    static QList<EffectType::Value> allValues() { return zkQmlEnumAllValues<EffectType>(); }
};

// The kind of a condition.
class ConditionType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value { VALUE = 0, AGENT = 1 };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ConditionType)

public Q_SLOTS:
    static QList<ConditionType::Value> allValues() { return zkQmlEnumAllValues<ConditionType>(); }
};

// The state of one execution of an event instance.
class EventExecutionState : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        NOMINAL = 0,      // planned
        EXECUTED = 1,     // ran
        NOT_EXECUTED = 2, // was due, but its conditions failed
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(EventExecutionState)

public Q_SLOTS:
    static QList<EventExecutionState::Value> allValues() { return zkQmlEnumAllValues<EventExecutionState>(); }
};

// Key text of a value of one of the wrappers above, and back (-1 for an unknown text).
template <typename T>
inline QString timelineEnumKey(int value)
{
    const QMetaEnum e = T::staticMetaObject.enumerator(T::staticMetaObject.indexOfEnumerator("Value"));
    const char* key = e.valueToKey(value);
    return key ? QString::fromLatin1(key) : QString();
}

template <typename T>
inline int timelineEnumFromKey(const QString& text)
{
    const QMetaEnum e = T::staticMetaObject.enumerator(T::staticMetaObject.indexOfEnumerator("Value"));
    bool ok = false;
    const int value = e.keyToValue(text.toLatin1().constData(), &ok);
    // keyToValue also accepts "A|B" combinations and scoped names: only an exact key counts.
    if (!ok || text != timelineEnumKey<T>(value)) {
        return -1;
    }
    return value;
}
