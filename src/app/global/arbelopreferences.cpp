#include "global/arbelopreferences.h"

#include <QQmlEngine>

#include "global/arbelosettings.h"

ArbeloPreferences* ArbeloPreferences::instance()
{
    static ArbeloPreferences s_instance;
    return &s_instance;
}

QObject* ArbeloPreferences::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

ArbeloPreferences::ArbeloPreferences()
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _startBehaviors.fillWithAllEnumValues();
    _themes.fillWithAllEnumValues();
    _antialiasingValues.fillWithAllEnumValues();
    // The native renderer is not offered (a stored one still shows and applies).
    _textRendererValues.appendEnumValues({TextRendererSetting::QT, TextRendererSetting::CURVE});
}

ApplicationStartBehavior::Value ArbeloPreferences::startBehavior() const
{
    return ArbeloSettings::instance()->startBehavior();
}

ApplicationTheme::Value ArbeloPreferences::theme() const
{
    return ArbeloSettings::instance()->theme();
}

int ArbeloPreferences::screenshotMultiplicationFactor() const
{
    return ArbeloSettings::instance()->screenshotMultiplicationFactor();
}

AntialiasingSetting::Value ArbeloPreferences::antialiasing() const
{
    return ArbeloSettings::instance()->antialiasingSamples();
}

TextRendererSetting::Value ArbeloPreferences::textRenderer() const
{
    return ArbeloSettings::instance()->textRenderer();
}

void ArbeloPreferences::setstartBehavior(ApplicationStartBehavior::Value value)
{
    if (ArbeloSettings::instance()->setstartBehavior(value)) {
        _checkChanges();
        Q_EMIT startBehaviorChanged();
    }
}

void ArbeloPreferences::settheme(ApplicationTheme::Value value)
{
    if (ArbeloSettings::instance()->settheme(value)) {
        _checkChanges();
        Q_EMIT themeChanged();
    }
}

void ArbeloPreferences::setscreenshotMultiplicationFactor(int value)
{
    if (ArbeloSettings::instance()->setscreenshotMultiplicationFactor(value < 2 ? 1 : value)) {
        _checkChanges();
        Q_EMIT screenshotMultiplicationFactorChanged();
    }
}

void ArbeloPreferences::setantialiasing(AntialiasingSetting::Value value)
{
    if (ArbeloSettings::instance()->setantialiasingSamples(value)) {
        _checkChanges();
        Q_EMIT antialiasingChanged();
    }
}

void ArbeloPreferences::settextRenderer(TextRendererSetting::Value value)
{
    if (ArbeloSettings::instance()->settextRenderer(value)) {
        _checkChanges();
        Q_EMIT textRendererChanged();
    }
}

ArbeloPreferences::Snapshot ArbeloPreferences::_current() const
{
    return {int(startBehavior()), int(theme()), screenshotMultiplicationFactor(), int(antialiasing()), int(textRenderer())};
}

void ArbeloPreferences::saveValues()
{
    _saved = _current();
}

void ArbeloPreferences::_checkChanges()
{
    const Snapshot current = _current();
    const bool changes = !(current == _saved);
    const bool restart = current.antialiasing != _saved.antialiasing || current.textRenderer != _saved.textRenderer;
    if (changes != _hasChanges) {
        _hasChanges = changes;
        Q_EMIT hasChangesChanged();
    }
    if (restart != _needToRestart) {
        _needToRestart = restart;
        Q_EMIT needToRestartToApplyChangesChanged();
    }
}
