/*
 * Declares a grid of generated properties, each generator applied to the same four types, so that
 * a generator failing for a value, a class or a pointer type shows up when the class is compiled.
 * The generators with CUSTOM in their name leave the setter to the class: each such line needs a
 * matching definition named `set` plus the property name. For example, qt5_myInt_custom pairs with
 * setqt5_myInt_custom(int), while qt5_myInt needs none. Adding, renaming or removing a custom line
 * therefore means changing the .cpp as well.
 */
#pragma once

#include <QObject>
#include <QString>

#include "properties/ZkPropertyHelpers.h"

// Exercises every invisible property generator (members with change signals, no Qt property)
// for int, double, QString and QObject*. Built with the toolkit so that all kinds compile; the
// custom setters are empty.
class ZkCppPropertiesTestClass : public QObject
{
    Q_OBJECT

    ZK_CPP_PROPERTY(int, qt5_myInt)
    ZK_CPP_PROPERTY(double, qt5_myReal)
    ZK_CPP_PROPERTY(QString, qt5_myString)
    ZK_CPP_PROPERTY(QObject*, qt5_myObject)
    ZK_CPP_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myInt_signal_value)
    ZK_CPP_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReal_signal_value)
    ZK_CPP_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myString_signal_value)
    ZK_CPP_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myObject_signal_value)
    ZK_CPP_CUSTOM_PROPERTY(int, qt5_myInt_custom)
    ZK_CPP_CUSTOM_PROPERTY(double, qt5_myReal_custom)
    ZK_CPP_CUSTOM_PROPERTY(QString, qt5_myString_custom)
    ZK_CPP_CUSTOM_PROPERTY(QObject*, qt5_myObject_custom)
    ZK_CPP_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myInt_custom_signal_value)
    ZK_CPP_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReal_custom_signal_value)
    ZK_CPP_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myString_custom_signal_value)
    ZK_CPP_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myObject_custom_signal_value)
    ZK_CPP_READONLY_PROPERTY(int, qt5_myReadonlyInt)
    ZK_CPP_READONLY_PROPERTY(double, qt5_myReadonlyReal)
    ZK_CPP_READONLY_PROPERTY(QString, qt5_myReadonlyString)
    ZK_CPP_READONLY_PROPERTY(QObject*, qt5_myReadonlyObject)
    ZK_CPP_READONLY_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myReadonlyInt_signal_value)
    ZK_CPP_READONLY_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReadonlyReal_signal_value)
    ZK_CPP_READONLY_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myReadonlyString_signal_value)
    ZK_CPP_READONLY_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myReadonlyObject_signal_value)
    ZK_CPP_READONLY_CUSTOM_PROPERTY(int, qt5_myReadonlyInt_custom)
    ZK_CPP_READONLY_CUSTOM_PROPERTY(double, qt5_myReadonlyReal_custom)
    ZK_CPP_READONLY_CUSTOM_PROPERTY(QString, qt5_myReadonlyString_custom)
    ZK_CPP_READONLY_CUSTOM_PROPERTY(QObject*, qt5_myReadonlyObject_custom)
    ZK_CPP_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(int, qt5_myReadonlyInt_custom_signal_value)
    ZK_CPP_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(double, qt5_myReadonlyReal_custom_signal_value)
    ZK_CPP_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QString, qt5_myReadonlyString_custom_signal_value)
    ZK_CPP_READONLY_CUSTOM_PROPERTY_WITH_SIGNAL_VALUE(QObject*, qt5_myReadonlyObject_custom_signal_value)

public:
    // Takes no parent, so the creator has to delete the instance or give it a parent later.
    ZkCppPropertiesTestClass();
    // Virtual through QObject, so deletion through a QObject pointer also frees the embedded
    // object.
    ~ZkCppPropertiesTestClass() override;

private:
    // Owned by this instance and set once in the constructor. QObject cannot be copied, so no
    // second instance can end up deleting the same pointer.
    QObject* _myEmbeddedObject = nullptr;
};
