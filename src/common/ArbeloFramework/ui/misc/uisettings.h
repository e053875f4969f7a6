#pragma once

#include <QObject>

#include "global/arbeloenums.h"

class QJSEngine;
class QQmlEngine;

// What every item of the kit reads: the active colour theme (following the editor's settings) and
// whether items draw with their own antialiasing (never). One process-wide instance.
class UISettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ApplicationTheme::Value theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(bool antialiasing READ antialiasing CONSTANT)

public:
    static UISettings* instance();
    static UISettings* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    ApplicationTheme::Value theme() const { return _theme; }
    void settheme(ApplicationTheme::Value value);
    bool antialiasing() const { return false; }

Q_SIGNALS:
    void themeChanged();

private:
    UISettings();

    ApplicationTheme::Value _theme = ApplicationTheme::DARK;
};
