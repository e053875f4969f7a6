// Precompiled header of the project's Qt targets: the Qt modules that the target links.
// CMake defines QT_<MODULE>_LIB for each Qt module a target links, directly or not.
#pragma once
#ifdef __cplusplus
#include <QtCore/QtCore>
#if defined(QT_GUI_LIB)
#include <QtGui/QtGui>
#endif
#if defined(QT_QML_LIB)
#include <QtQml/QtQml>
#endif
#endif
