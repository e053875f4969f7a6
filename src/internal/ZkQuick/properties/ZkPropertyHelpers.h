/*
 * Builds the members of a property from layers of macros, while templates settle the
 * type-dependent parts at compile time. A public macro picks the signal form, the access level and
 * whether the setter is virtual; a kind macro then lines up the storage, setter, signal and slot
 * blocks, each opening its own access section. The setter and the destroyed slot share the stored
 * member and the string name of the slot. Apart from the plain C++ macro, the class needs
 * Q_OBJECT, because properties, signals, slots and string-based connections depend on moc.
 */
#pragma once

// Property generators. For a property N of type T each generator declares the storage (_N,
// value-initialised), the getter N(), the setter setN() (a generated one, or only its declaration
// for the "custom" kinds, whose body the class writes), the change signal NChanged (carrying the
// new value in the "_WITH_SIGNAL_VALUE" kinds) and, where listed, the slot _onNDestroyed(QObject*)
// that forgets an object value when that object is destroyed.
//
//   ZK_QML_...  kinds are Qt properties (READ/WRITE/NOTIFY; READONLY: no WRITE; CONSTANT: READ only)
//   ZK_CPP_...  kinds are invisible to the meta-object except for their signal and slot
//   OVERRIDE    the setter is virtual
//   READONLY    the setter is protected
//
// Setters take scalars and pointers by value and other types by constant reference
// (ZkBestTypeDef<T>). A generated setter does nothing when the value is unchanged (doubles by
// fuzzy comparison), moves the `destroyed` watch of an object value, stores and emits.
// Every generator leaves the access specifier at private.

#include <QObject>

#include <algorithm>
#include <cmath>
#include <type_traits>

// int, enumerations and QObject* stay as they are, while QString becomes const QString&, so a
// setter copies the string only once, into the member.
template <typename T>
using ZkBestTypeDef = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// True for QObject* and const QObject*, false for int, int* and a QPointer, which is a class and
// not a raw pointer. std::is_base_of needs the full definition of the class pointed to; a forward
// declaration isn't enough where this is evaluated.
template <typename T>
inline constexpr bool zkIsQObjectPointer = std::is_pointer_v<T> && std::is_base_of_v<QObject, std::remove_cv_t<std::remove_pointer_t<T>>>;

// For double and float the plain overloads below win over this template. Other types come here and
// need operator==; pointers are compared by address, not by content.
template <typename T>
inline bool zkPropertyEquals(const T& a, const T& b)
{
    return a == b;
}

// Equal when |a - b| * 10^12 <= min(|a|, |b|): 0.0 only equals 0.0.
inline bool zkPropertyEquals(double a, double b)
{
    // For 1.0 and 1.0 + 1e-13 the left side is about 0.1, at most 1.0, so they are equal; 1.0 and
    // 1.00001 give about 10^7 and differ. A NaN, or the same infinity on both sides, makes the
    // difference NaN and never compares equal, so setting it again emits again.
    return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b));
}

inline bool zkPropertyEquals(float a, float b)
{
    // The tolerance is coarser, to suit float precision: 100 and 100.0005 give about 50, at most
    // 100, and are equal, while 100 and 100.01 give about 1000 and differ.
    return std::abs(a - b) * 100000.f <= std::min(std::abs(a), std::abs(b));
}

template <typename T>
inline void zkPropertyUntrack(QObject* receiver, const T& value, const char* slot)
{
    // The branch is discarded for other types, for which the disconnect call would not even
    // compile, so setters can call this for every T.
    if constexpr (zkIsQObjectPointer<T>) {
        // A null value was never connected, and Qt warns about a null sender.
        if (value) {
            QObject::disconnect(value, SIGNAL(destroyed(QObject*)), receiver, slot);
        }
    }
}

template <typename T>
inline void zkPropertyTrack(QObject* receiver, const T& value, const char* slot)
{
    if constexpr (zkIsQObjectPointer<T>) {
        if (value) {
            // Each call adds another connection, so every track must be matched by an untrack of
            // the same value. The slot is found by name at run time. Two properties that hold the
            // same object use different slots, so changing one leaves the other's watch in place.
            QObject::connect(value, SIGNAL(destroyed(QObject*)), receiver, slot);
        }
    }
}

// Nulls an object value and returns true; leaves other types alone and returns false.
template <typename T>
inline bool zkPropertyForgetObject(T& value)
{
    if constexpr (zkIsQObjectPointer<T>) {
        // No disconnect is needed, as Qt drops the connections of a destroyed object itself.
        value = nullptr;
        return true;
    } else {
        // False lets the slot body compile for every type while it emits nothing for values that
        // aren't objects.
        return false;
    }
}

//--------------------------------------------------------------------------------------------------
// Building blocks

#define ZK_PROPERTY_STORAGE_AND_GETTER_(T, N)                                                      \
private:                                                                                           \
    T _##N{};                                                                                      \
                                                                                                   \
public:                                                                                            \
    T N() const { return _##N; }

// T goes unused here; it gives both signal forms the same parameters, so a kind macro can expand
// either one as SIGNAL(T, N).
#define ZK_PROPERTY_SIGNAL_(T, N)                                                                  \
Q_SIGNALS:                                                                                         \
    void N##Changed();

// The parameter is T as written, so a string-based connection names it that way, for example
// countChanged(int).
#define ZK_PROPERTY_VALUE_SIGNAL_(T, N)                                                            \
Q_SIGNALS:                                                                                         \
    void N##Changed(T value);

// There is no closing semicolon, because the setter and slot bodies write one after EMIT.
#define ZK_PROPERTY_EMIT_(N) Q_EMIT N##Changed()
// Reads the member at the moment of emission: a setter reports the value it has just stored, and
// the destroyed slot reports null.
#define ZK_PROPERTY_VALUE_EMIT_(N) Q_EMIT N##Changed(_##N)

// For N = count this makes setcount, joined without a capital. The old value is needed to remove
// its watch, so that step comes before the assignment and the new watch after it. Emission is
// last, so a listener that calls the getter sees the new value, and one that sets an equal value
// again returns at the comparison instead of looping.
#define ZK_PROPERTY_SETTER_(T, N, ACCESS, VIRTUAL, EMIT)                                           \
ACCESS:                                                                                            \
    VIRTUAL void set##N(ZkBestTypeDef<T> value)                                                    \
    {                                                                                              \
        if (zkPropertyEquals(_##N, value)) {                                                       \
            return;                                                                                \
        }                                                                                          \
        zkPropertyUntrack<T>(this, _##N, SLOT(_on##N##Destroyed(QObject*)));                       \
        _##N = value;                                                                              \
        zkPropertyTrack<T>(this, _##N, SLOT(_on##N##Destroyed(QObject*)));                         \
        EMIT;                                                                                      \
    }

// The class must define this body, and comparing, storing and emitting are then its own task.
#define ZK_PROPERTY_CUSTOM_SETTER_(T, N, ACCESS, VIRTUAL)                                          \
ACCESS:                                                                                            \
    VIRTUAL void set##N(ZkBestTypeDef<T> value);

// Generated for every T, because the setter names the slot whatever the type. The argument is
// ignored: by the time it arrives the object is inside QObject's destructor and can't be used as
// its derived type.
#define ZK_PROPERTY_DESTROYED_SLOT_(N, EMIT)                                                       \
private Q_SLOTS:                                                                                   \
    void _on##N##Destroyed(QObject*)                                                               \
    {                                                                                              \
        if (zkPropertyForgetObject(_##N)) {                                                        \
            EMIT;                                                                                  \
        }                                                                                          \
    }

#define ZK_NO_VIRTUAL_

// SIGNAL arrives as the name of a macro and is expanded here with T and N, while EMIT arrives as a
// finished expression. A type with a comma, such as QMap<int, QString>, needs an alias, or the
// preprocessor splits it into two arguments.
#define ZK_PROPERTY_KIND_(T, N, SIGNAL, EMIT, ACCESS, VIRTUAL)                                     \
    ZK_PROPERTY_STORAGE_AND_GETTER_(T, N)                                                          \
    ZK_PROPERTY_SETTER_(T, N, ACCESS, VIRTUAL, EMIT)                                               \
    SIGNAL(T, N)                                                                                   \
    ZK_PROPERTY_DESTROYED_SLOT_(N, EMIT)                                                           \
private:

// No destroyed slot is made, so an object pointer kept here isn't cleared for the class when the
// object dies.
#define ZK_PROPERTY_CUSTOM_KIND_(T, N, SIGNAL, ACCESS, VIRTUAL)                                    \
    ZK_PROPERTY_STORAGE_AND_GETTER_(T, N)                                                          \
    ZK_PROPERTY_CUSTOM_SETTER_(T, N, ACCESS, VIRTUAL)                                              \
    SIGNAL(T, N)                                                                                   \
private:

// The slot exists, but nothing is connected to it until the hand-written setter does so, for
// instance with zkPropertyUntrack before the assignment and zkPropertyTrack after it.
#define ZK_PROPERTY_CUSTOM_KIND_WITH_SLOT_(T, N, SIGNAL, EMIT, ACCESS, VIRTUAL)                    \
    ZK_PROPERTY_STORAGE_AND_GETTER_(T, N)                                                          \
    ZK_PROPERTY_CUSTOM_SETTER_(T, N, ACCESS, VIRTUAL)                                              \
    SIGNAL(T, N)                                                                                   \
    ZK_PROPERTY_DESTROYED_SLOT_(N, EMIT)                                                           \
private:

//--------------------------------------------------------------------------------------------------
// Qt properties

#define ZK_QML_PROPERTY(T, N)                                                                      \
    Q_PROPERTY(T N READ N WRITE set##N NOTIFY N##Changed)                                          \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_SIGNAL_, ZK_PROPERTY_EMIT_(N), public, ZK_NO_VIRTUAL_)

// When a stored object is destroyed, the signal carries a null pointer.
#define ZK_QML_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                                    \
    Q_PROPERTY(T N READ N WRITE set##N NOTIFY N##Changed)                                          \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), public, ZK_NO_VIRTUAL_)

// Writes from QML go through the virtual call and so reach an override. The member is private, so
// the override has to call this setter to store a value.
#define ZK_QML_OVERRIDE_PROPERTY(T, N)                                                             \
    Q_PROPERTY(T N READ N WRITE set##N NOTIFY N##Changed)                                          \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_SIGNAL_, ZK_PROPERTY_EMIT_(N), public, virtual)

#define ZK_QML_OVERRIDE_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                           \
    Q_PROPERTY(T N READ N WRITE set##N NOTIFY N##Changed)                                          \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), public, virtual)

// Writes from QML land in the hand-written setter, and bindings refresh only if that setter emits.
#define ZK_QML_CUSTOM_PROPERTY(T, N)                                                               \
    Q_PROPERTY(T N READ N WRITE set##N NOTIFY N##Changed)                                          \
    ZK_PROPERTY_CUSTOM_KIND_(T, N, ZK_PROPERTY_SIGNAL_, public, ZK_NO_VIRTUAL_)

// The hand-written setter has to pass the new value to the signal itself.
#define ZK_QML_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                             \
    Q_PROPERTY(T N READ N WRITE set##N NOTIFY N##Changed)                                          \
    ZK_PROPERTY_CUSTOM_KIND_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, public, ZK_NO_VIRTUAL_)

// A subclass can replace the hand-written body, but it can reach the private member only through
// the base setter.
#define ZK_QML_OVERRIDE_CUSTOM_PROPERTY(T, N)                                                      \
    Q_PROPERTY(T N READ N WRITE set##N NOTIFY N##Changed)                                          \
    ZK_PROPERTY_CUSTOM_KIND_(T, N, ZK_PROPERTY_SIGNAL_, public, virtual)

#define ZK_QML_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                    \
    Q_PROPERTY(T N READ N WRITE set##N NOTIFY N##Changed)                                          \
    ZK_PROPERTY_CUSTOM_KIND_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, public, virtual)

// QML can't assign the property but still follows it through the signal; the class and its
// subclasses change it with the protected setter.
#define ZK_QML_READONLY_PROPERTY(T, N)                                                             \
    Q_PROPERTY(T N READ N NOTIFY N##Changed)                                                       \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_SIGNAL_, ZK_PROPERTY_EMIT_(N), protected, ZK_NO_VIRTUAL_)

#define ZK_QML_READONLY_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                           \
    Q_PROPERTY(T N READ N NOTIFY N##Changed)                                                       \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), protected, ZK_NO_VIRTUAL_)

// Unlike the writable custom kinds above, this one also gets the destroyed slot, so the setter can
// watch an object value.
#define ZK_QML_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                    \
    Q_PROPERTY(T N READ N NOTIFY N##Changed)                                                       \
    ZK_PROPERTY_CUSTOM_KIND_WITH_SLOT_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), protected, ZK_NO_VIRTUAL_)

// Subclasses may override the protected setter; the slot clears the member directly, without going
// through that override.
#define ZK_QML_READONLY_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(T, N)                           \
    Q_PROPERTY(T N READ N NOTIFY N##Changed)                                                       \
    ZK_PROPERTY_CUSTOM_KIND_WITH_SLOT_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), protected, virtual)

// Constant: READ only, no setter and no signal; the class sets _N in its constructor.
#define ZK_QML_CONSTANT_PROPERTY(T, N)                                                             \
    Q_PROPERTY(T N READ N CONSTANT)                                                                \
    ZK_PROPERTY_STORAGE_AND_GETTER_(T, N)                                                          \
private:

//--------------------------------------------------------------------------------------------------
// Members with signals, invisible to the meta-object as properties

#define ZK_CPP_PROPERTY(T, N) ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_SIGNAL_, ZK_PROPERTY_EMIT_(N), public, ZK_NO_VIRTUAL_)

// Without a Q_PROPERTY line QML can't read or bind the value, though the signal is still known to
// the meta-object.
#define ZK_CPP_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                                    \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), public, ZK_NO_VIRTUAL_)

// This has the destroyed slot that ZK_QML_CUSTOM_PROPERTY lacks, but the hand-written setter must
// make the connection.
#define ZK_CPP_CUSTOM_PROPERTY(T, N)                                                               \
    ZK_PROPERTY_CUSTOM_KIND_WITH_SLOT_(T, N, ZK_PROPERTY_SIGNAL_, ZK_PROPERTY_EMIT_(N), public, ZK_NO_VIRTUAL_)

#define ZK_CPP_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                             \
    ZK_PROPERTY_CUSTOM_KIND_WITH_SLOT_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), public, ZK_NO_VIRTUAL_)

// Outside code can read the value and connect to the signal, while setting it is left to the class
// and its subclasses.
#define ZK_CPP_READONLY_PROPERTY(T, N)                                                             \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_SIGNAL_, ZK_PROPERTY_EMIT_(N), protected, ZK_NO_VIRTUAL_)

#define ZK_CPP_READONLY_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                           \
    ZK_PROPERTY_KIND_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), protected, ZK_NO_VIRTUAL_)

// The hand-written setter is protected, and only the slot's emission is generated; the setter
// emits for itself.
#define ZK_CPP_READONLY_CUSTOM_PROPERTY(T, N)                                                      \
    ZK_PROPERTY_CUSTOM_KIND_WITH_SLOT_(T, N, ZK_PROPERTY_SIGNAL_, ZK_PROPERTY_EMIT_(N), protected, ZK_NO_VIRTUAL_)

#define ZK_CPP_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(T, N)                                    \
    ZK_PROPERTY_CUSTOM_KIND_WITH_SLOT_(T, N, ZK_PROPERTY_VALUE_SIGNAL_, ZK_PROPERTY_VALUE_EMIT_(N), protected, ZK_NO_VIRTUAL_)

//--------------------------------------------------------------------------------------------------
// Plain C++ (no QObject): storage, getter and setter only

#define ZK_PURE_CPP_PROPERTY(T, N)                                                                 \
private:                                                                                           \
    T _##N{};                                                                                      \
                                                                                                   \
public:                                                                                            \
    T N() const { return _##N; }                                                                   \
    void set##N(ZkBestTypeDef<T> value) { _##N = value; }                                          \
                                                                                                   \
private:
