#pragma once

#include "properties/ZkPropertyHelpers.h"

// Exercises the plain C++ property generator (no QObject) for int, double and int*.
class ZkPureCppPropertiesTestClass
{
    ZK_PURE_CPP_PROPERTY(int, myInt)
    ZK_PURE_CPP_PROPERTY(double, myReal)
    ZK_PURE_CPP_PROPERTY(int*, myIntPointer)
};
