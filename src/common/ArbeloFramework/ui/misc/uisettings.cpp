/*
 * Keeps one theme value in step with ArbeloSettings: the constructor copies the current theme, and
 * the themeChanged connection passes later ones to settheme.
 */
#include "ui/misc/uisettings.h"

#include <QQmlEngine>

#include "global/arbelosettings.h"

UISettings* UISettings::instance()
{
    static UISettings s_instance;
    return &s_instance;
}

UISettings* UISettings::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

UISettings::UISettings()
{
    // The instance is a function-local static, so the engine must not delete it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    ArbeloSettings* settings = ArbeloSettings::instance();
    settheme(settings->theme());
    connect(settings, &ArbeloSettings::themeChanged, this, &UISettings::settheme);
}

void UISettings::settheme(ApplicationTheme::Value value)
{
    if (value == _theme)
        return;
    _theme = value;
    emit themeChanged();
}
