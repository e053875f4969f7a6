#pragma once

#include "properties/ZkPropertyHelpers.h"

// A Qt property that QML reads but cannot write, whose setter stays public for the program's own
// code (undo commands, readers): storage, getter, set<N>() (stores and emits only on change),
// <N>Changed() and the slot _on<N>Destroyed(QObject*) that forgets an object value.
#define ARBELO_QML_READONLY_PROPERTY(T, N)                                                         \
    Q_PROPERTY(T N READ N NOTIFY N##Changed)                                                       \
    ZK_CPP_PROPERTY(T, N)
