#pragma once

#include <QList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaObject>
#include <QObject>
#include <QRectF>
#include <QtGlobal>
#include <utility>

// Small rules shared by the system view's Qt Quick items.
namespace SystemViewQuick {

// Stores a value and reports whether it changed.
template <typename T>
bool store(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Qt's fuzzy comparison of doubles, with 0 equal to 0.
inline bool fuzzyEqual(double a, double b)
{
    return a == b || qFuzzyCompare(a, b);
}

inline bool fuzzyEqual(const QRectF& a, const QRectF& b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y()) && fuzzyEqual(a.width(), b.width())
           && fuzzyEqual(a.height(), b.height());
}

// Cuts every connection of the list and empties it.
inline void disconnectAll(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

// Connects the notify signal of each property of `source`'s class (not its bases') to the slot of
// `receiver` named by its signature (as "_repaint()"): what follows every value of an object.
inline QList<QMetaObject::Connection> connectToEveryValue(const QObject* source, const QObject* receiver,
                                                          const char* slotSignature)
{
    QList<QMetaObject::Connection> connections;
    if (!source || !receiver)
        return connections;
    const QMetaObject* meta = source->metaObject();
    const QMetaMethod slot = receiver->metaObject()->method(receiver->metaObject()->indexOfMethod(slotSignature));
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connections << QObject::connect(source, property.notifySignal(), receiver, slot);
    }
    return connections;
}

} // namespace SystemViewQuick
