/*
 * Supplies the bodies that the custom property generators leave to the class, and manages one
 * helper object. The constructor allocates that object and the destructor frees it. The setters
 * ignore their argument: they store nothing and emit nothing, so calling one leaves the instance
 * unchanged.
 */
#include "ZkCppPropertiesTestClass.h"

ZkCppPropertiesTestClass::ZkCppPropertiesTestClass()
    : QObject(nullptr)
    , _myEmbeddedObject(new QObject())
{
}

ZkCppPropertiesTestClass::~ZkCppPropertiesTestClass()
{
    // The object has no QObject parent, so nothing else would free it.
    delete _myEmbeddedObject;
}

// Custom setters: deliberately empty.
void ZkCppPropertiesTestClass::setqt5_myInt_custom(int)
{
}

void ZkCppPropertiesTestClass::setqt5_myReal_custom(double)
{
}

void ZkCppPropertiesTestClass::setqt5_myString_custom(const QString&)
{
}

void ZkCppPropertiesTestClass::setqt5_myObject_custom(QObject*)
{
}

// Same empty bodies for the kind whose change signal carries the value.
void ZkCppPropertiesTestClass::setqt5_myInt_custom_signal_value(int)
{
}

void ZkCppPropertiesTestClass::setqt5_myReal_custom_signal_value(double)
{
}

void ZkCppPropertiesTestClass::setqt5_myString_custom_signal_value(const QString&)
{
}

void ZkCppPropertiesTestClass::setqt5_myObject_custom_signal_value(QObject*)
{
}

// Read-only custom kinds need a setter body too, as the class itself can still set the value.
void ZkCppPropertiesTestClass::setqt5_myReadonlyInt_custom(int)
{
}

void ZkCppPropertiesTestClass::setqt5_myReadonlyReal_custom(double)
{
}

void ZkCppPropertiesTestClass::setqt5_myReadonlyString_custom(const QString&)
{
}

void ZkCppPropertiesTestClass::setqt5_myReadonlyObject_custom(QObject*)
{
}

void ZkCppPropertiesTestClass::setqt5_myReadonlyInt_custom_signal_value(int)
{
}

void ZkCppPropertiesTestClass::setqt5_myReadonlyReal_custom_signal_value(double)
{
}

void ZkCppPropertiesTestClass::setqt5_myReadonlyString_custom_signal_value(const QString&)
{
}

void ZkCppPropertiesTestClass::setqt5_myReadonlyObject_custom_signal_value(QObject*)
{
}
