#pragma once

// Item classes used by the list-model, proxy and iterator tests.
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QString>

#include "base/ZkItemModelInterface.h"

class ZkTestItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int a READ a WRITE setA NOTIFY aChanged)
    Q_PROPERTY(QString b READ b WRITE setB NOTIFY bChanged)
    Q_PROPERTY(int fixed READ fixed CONSTANT)

public:
    explicit ZkTestItem(int a = 0, const QString& b = QString(), QObject* parent = nullptr)
        : QObject(parent)
        , _a(a)
        , _b(b)
    {
    }
    int a() const { return _a; }
    void setA(int value)
    {
        if (_a != value) {
            _a = value;
            Q_EMIT aChanged();
        }
    }
    QString b() const { return _b; }
    void setB(const QString& value)
    {
        if (_b != value) {
            _b = value;
            Q_EMIT bChanged();
        }
    }
    int fixed() const { return 7; }
    // Whether anything (a model) follows aChanged, directly or through all the signals.
    bool aFollowed() const { return isSignalConnected(QMetaMethod::fromSignal(&ZkTestItem::aChanged)); }

Q_SIGNALS:
    void aChanged();
    void bChanged();
    // A signal of no property.
    void pinged();

private:
    int _a;
    QString _b;
};

// A subclass: its own property is no role of a model of ZkTestItem.
class ZkDerivedTestItem : public ZkTestItem
{
    Q_OBJECT
    Q_PROPERTY(int c READ c NOTIFY cChanged)

public:
    using ZkTestItem::ZkTestItem;
    int c() const { return _c; }
    void bumpC()
    {
        ++_c;
        Q_EMIT cChanged();
    }

Q_SIGNALS:
    void cChanged();

private:
    int _c = 0;
};

// Another class, to check type refusals.
class ZkOtherTestItem : public QObject
{
    Q_OBJECT
};

// Reserved and discouraged property names: "display" gets no role, "model" keeps its role.
class ZkReservedNamesTestItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int display READ value CONSTANT)
    Q_PROPERTY(int model READ value CONSTANT)
    Q_PROPERTY(int c READ value CONSTANT)

public:
    int value() const { return 1; }
};

// Two properties sharing one NOTIFY signal: a change reports the role of the later one.
class ZkSharedNotifyTestItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int x READ x NOTIFY xyChanged)
    Q_PROPERTY(int y READ y NOTIFY xyChanged)

public:
    int x() const { return _v; }
    int y() const { return _v; }
    void bump()
    {
        ++_v;
        Q_EMIT xyChanged();
    }

Q_SIGNALS:
    void xyChanged();

private:
    int _v = 0;
};

#include "enums/ZkAbstractQmlEnumClass.h"

// Enum classes for the enum list model: keys A = 0, B = 5, C = 2 in that order.
class ZkTestLetters : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
    ZK_QML_ENUM_CLASS_BODY(ZkTestLetters)

public:
    enum Value { A = 0, B = 5, C = 2 };
    Q_ENUM(Value)
};

// Same keys with display names of its own.
class ZkTestNamedLetters : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
    ZK_QML_ENUM_CLASS_BODY(ZkTestNamedLetters)

public:
    enum Value { A = 0, B = 5, C = 2 };
    Q_ENUM(Value)

public Q_SLOTS:
    QString enumToString(int value) override { return QStringLiteral("Letter ") + enumToKey(value); }
};

// Not an enum class: no enum named "Value".
class ZkTestNotAnEnum : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
    ZK_QML_ENUM_CLASS_BODY(ZkTestNotAnEnum)

public:
    enum Other { X };
    Q_ENUM(Other)
};

// The "b" texts of the given items (ZkTestItem), or of a model's items, in order: a model's
// content at a glance.
inline QString names(const QList<QObject*>& items)
{
    QString text;
    for (QObject* item : items)
        text += qobject_cast<ZkTestItem*>(item)->b();
    return text;
}

inline QString names(const ZkItemModelInterface& model) { return names(model.toQObjectList()); }
