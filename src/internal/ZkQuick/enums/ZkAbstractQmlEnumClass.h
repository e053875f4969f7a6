#pragma once

#include <QJSEngine>
#include <QList>
#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtDebug>

class QQmlEngine;

// Base of every enum exposed to QML as a singleton. A concrete wrapper derives directly from
// this class, declares exactly one enumerator named "Value" (Q_ENUM) and uses
// ZK_QML_ENUM_CLASS_BODY(ClassName) plus the allValues() slot:
//
//   class ZkFoo : public ZkAbstractQmlEnumClass {
//       Q_OBJECT
//   public:
//       enum Value { A = 0, B = 5 };
//       Q_ENUM(Value)
//       ZK_QML_ENUM_CLASS_BODY(ZkFoo)
//   public Q_SLOTS:
//       static QList<ZkFoo::Value> allValues() { return zkQmlEnumAllValues<ZkFoo>(); }
//   };
//
// The enumerator index of "Value" is 0 in every wrapper (the base and QObject declare none),
// which lets the text lookups below cache it once per process.
class ZkAbstractQmlEnumClass : public QObject
{
    Q_OBJECT

public:
    explicit ZkAbstractQmlEnumClass(QObject* parent = nullptr);
    ~ZkAbstractQmlEnumClass() override = default;

    // Index of the "Value" enumerator in the concrete class's meta-object, or -1.
    virtual int getEnumeratorIndex() = 0;
    // The meta-enum at that index of the concrete class's meta-object.
    virtual QMetaEnum getEnumerator(int index) = 0;

public Q_SLOTS:
    // Display string of a value; the key unless a wrapper overrides it. Empty for an unknown value.
    virtual QString enumToString(int value);

    // Key (identifier) of a value, empty when the value is not in the enum.
    QString enumToKey(int value);

    // Value of a key (exact match), -1 and ok false when there is none.
    int enumFromKey(const QString& key, bool* ok);
    int enumFromKey(const QString& key) { return enumFromKey(key, nullptr); }

    // Value whose display string equals stringValue; -1 and ok false when none does.
    // When several values share a display string, the last one wins.
    int enumFromString(const QString& stringValue, bool* ok);
    int enumFromString(const QString& stringValue) { return enumFromString(stringValue, nullptr); }

    // Every key, in declaration order.
    QStringList allKeys();
    // Same as allValuesAsString().
    QStringList allStrings() { return allValuesAsString(); }
    // Display string of every value, in declaration order.
    QStringList allValuesAsString();

private:
    int cachedEnumeratorIndex();
};

// Every value of T::Value in declaration order; empty when T has no such enumerator.
template <typename T>
QList<typename T::Value> zkQmlEnumAllValues()
{
    static const int enumIndex = T::staticMetaObject.indexOfEnumerator("Value");
    QList<typename T::Value> values;
    if (enumIndex < 0) {
        return values;
    }
    const QMetaEnum metaEnum = T::staticMetaObject.enumerator(enumIndex);
    values.reserve(metaEnum.keyCount());
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        values.append(static_cast<typename T::Value>(metaEnum.value(i)));
    }
    return values;
}

// Singleton plumbing of a concrete wrapper: constructor, destructor, enumerator access,
// instance(), qmlSingleton() and the destroyed flag. The object lives in a function-local static
// from its first instance() call to process exit. Once it has been destroyed, both log "Trying to
// access destroyed singleton"; instance() still returns its address, qmlSingleton() gives QML null.
#define ZK_QML_ENUM_CLASS_BODY(ClassName)                                                          \
public:                                                                                            \
    explicit ClassName(QObject* parent = nullptr)                                                  \
        : ZkAbstractQmlEnumClass(parent)                                                           \
    {                                                                                              \
        getOrSetDestroyedFlag(true, false);                                                        \
    }                                                                                              \
    ~ClassName() override { getOrSetDestroyedFlag(true, true); }                                   \
    int getEnumeratorIndex() override { return staticMetaObject.indexOfEnumerator("Value"); }     \
    QMetaEnum getEnumerator(int index) override { return staticMetaObject.enumerator(index); }     \
    static bool getOrSetDestroyedFlag(bool set = false, bool value = false)                        \
    {                                                                                              \
        static bool s_destroyFlag = false;                                                         \
        if (set) {                                                                                 \
            s_destroyFlag = value;                                                                 \
        }                                                                                          \
        return s_destroyFlag;                                                                      \
    }                                                                                              \
    static ClassName* instance()                                                                   \
    {                                                                                              \
        if (getOrSetDestroyedFlag()) {                                                             \
            qWarning() << "Trying to access destroyed singleton" << #ClassName;                    \
        }                                                                                          \
        static ClassName _instance;                                                                \
        return &_instance;                                                                         \
    }                                                                                              \
    static ClassName* qmlSingleton(QQmlEngine*, QJSEngine*)                                        \
    {                                                                                              \
        if (getOrSetDestroyedFlag()) {                                                             \
            qWarning() << "Trying to access destroyed singleton" << #ClassName;                    \
            return nullptr;                                                                        \
        }                                                                                          \
        return instance();                                                                         \
    }                                                                                              \
                                                                                                   \
private:
