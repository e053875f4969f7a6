/*
 * Declares a grid of generated Qt properties, with each generator applied to an int, a double, a
 * QString and a QObject pointer, so that building the class checks every pairing listed. Lines
 * whose generator has CUSTOM in its name need a hand-written setter in the .cpp, named `set` plus
 * the property name: qt5_myInt_override_custom pairs with setqt5_myInt_override_custom(int). The
 * other lines need no definition there. The constant generator has a fifth line, for a pointer
 * that the constructor fills with an object the instance creates, so one constant is known to be
 * non-null.
 */
#pragma once

#include <QObject>
#include <QString>

#include "properties/ZkPropertyHelpers.h"

// Exercises every Qt-property generator (plain, value-carrying, overridable, custom, read-only
// and constant) for int, double, QString and QObject*. Built with the toolkit so that all kinds
// compile; the custom setters are empty. qt5_myConstantObject2 is an object the instance owns.
class ZkQmlPropertiesTestClass : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(int, qt5_myInt)
    ZK_QML_PROPERTY(double, qt5_myReal)
    ZK_QML_PROPERTY(QString, qt5_myString)
    ZK_QML_PROPERTY(QObject*, qt5_myObject)
    ZK_QML_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myInt_signal_value)
    ZK_QML_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReal_signal_value)
    ZK_QML_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myString_signal_value)
    ZK_QML_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myObject_signal_value)
    ZK_QML_OVERRIDE_PROPERTY(int, qt5_myInt_override)
    ZK_QML_OVERRIDE_PROPERTY(double, qt5_myReal_override)
    ZK_QML_OVERRIDE_PROPERTY(QString, qt5_myString_override)
    ZK_QML_OVERRIDE_PROPERTY(QObject*, qt5_myObject_override)
    ZK_QML_OVERRIDE_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myInt_override_and_signal_value)
    ZK_QML_OVERRIDE_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReal_override_and_signal_value)
    ZK_QML_OVERRIDE_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myString_override_and_signal_value)
    ZK_QML_OVERRIDE_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myObject_override_and_signal_value)
    ZK_QML_CUSTOM_PROPERTY(int, qt5_myInt_custom)
    ZK_QML_CUSTOM_PROPERTY(double, qt5_myReal_custom)
    ZK_QML_CUSTOM_PROPERTY(QString, qt5_myString_custom)
    ZK_QML_CUSTOM_PROPERTY(QObject*, qt5_myObject_custom)
    ZK_QML_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myInt_custom_and_signal_value)
    ZK_QML_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReal_custom_and_signal_value)
    ZK_QML_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myString_custom_and_signal_value)
    ZK_QML_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myObject_custom_and_signal_value)
    ZK_QML_OVERRIDE_CUSTOM_PROPERTY(int, qt5_myInt_override_custom)
    ZK_QML_OVERRIDE_CUSTOM_PROPERTY(double, qt5_myReal_override_custom)
    ZK_QML_OVERRIDE_CUSTOM_PROPERTY(QString, qt5_myString_override_custom)
    ZK_QML_OVERRIDE_CUSTOM_PROPERTY(QObject*, qt5_myObject_override_custom)
    ZK_QML_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myInt_override_custom_and_signal_value)
    ZK_QML_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReal_override_custom_and_signal_value)
    ZK_QML_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myString_override_custom_and_signal_value)
    ZK_QML_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myObject_override_custom_and_signal_value)
    ZK_QML_READONLY_PROPERTY(int, qt5_myReadonlyInt)
    ZK_QML_READONLY_PROPERTY(double, qt5_myReadonlyReal)
    ZK_QML_READONLY_PROPERTY(QString, qt5_myReadonlyString)
    ZK_QML_READONLY_PROPERTY(QObject*, qt5_myReadonlyObject)
    ZK_QML_READONLY_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myReadonlyInt_signal_value)
    ZK_QML_READONLY_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReadonlyReal_signal_value)
    ZK_QML_READONLY_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myReadonlyString_signal_value)
    ZK_QML_READONLY_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myReadonlyObject_signal_value)
    ZK_QML_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myReadonlyInt_custom_and_signal_value)
    ZK_QML_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReadonlyReal_custom_and_signal_value)
    ZK_QML_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myReadonlyString_custom_and_signal_value)
    ZK_QML_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myReadonlyObject_custom_and_signal_value)
    ZK_QML_READONLY_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myReadonlyInt_override_custom_and_signal_value)
    ZK_QML_READONLY_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReadonlyReal_override_custom_and_signal_value)
    ZK_QML_READONLY_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myReadonlyString_override_custom_and_signal_value)
    ZK_QML_READONLY_OVERRIDE_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myReadonlyObject_override_custom_and_signal_value)
    ZK_QML_CONSTANT_PROPERTY(int, qt5_myConstantInt)
    ZK_QML_CONSTANT_PROPERTY(double, qt5_myConstantReal)
    ZK_QML_CONSTANT_PROPERTY(QString, qt5_myConstantString)
    ZK_QML_CONSTANT_PROPERTY(QObject*, qt5_myConstantObject)
    ZK_QML_CONSTANT_PROPERTY(QObject*, qt5_myConstantObject2)

public:
    // Creates the embedded object and points qt5_myConstantObject2 at it; the other constants are
    // not assigned here. With no parent parameter, the instance belongs to whoever creates it
    // until it is given a parent.
    ZkQmlPropertiesTestClass();
    // Frees the embedded object, so a pointer read earlier from qt5_myConstantObject2 dangles once
    // the instance is gone. Code that keeps that pointer must not outlive the instance or must
    // watch for the object's destruction.
    ~ZkQmlPropertiesTestClass() override;

private:
    // The owning pointer to the object that qt5_myConstantObject2 exposes. It is declared after
    // the generated members and so initialised after them, which is why the constructor copies it
    // in its body. If this pointer is ever replaced, the constant's member has to be updated too,
    // or it would refer to a different or deleted object.
    QObject* _embeddedObject = nullptr;
};
