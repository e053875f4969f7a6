// The test library views as static plug-ins of the test program (imported by its tests).
#include "testlibraryplugins.h"

#include "moc_testlibraryplugins.cpp"
