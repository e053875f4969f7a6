/*
 * Passes each preference straight to the settings and tells whether the stored values differ from
 * a snapshot. A setter stores first, and only a store that reports a change leads on to the
 * comparison and the signals. The two flags are measured from the last saveValues(); until it is
 * called the snapshot is all zeros.
 */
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
    // The object is a function static, so the QML engine must not take ownership of it and delete
    // it.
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

void ArbeloPreferences::_afterStore(bool changed, void (ArbeloPreferences::*notify)())
{
    // The flags are brought up to date before the notification, so its handlers already read the
    // new hasChanges.
    if (changed) {
        _checkChanges();
        Q_EMIT(this->*notify)();
    }
}

void ArbeloPreferences::setstartBehavior(ApplicationStartBehavior::Value value)
{
    _afterStore(ArbeloSettings::instance()->setstartBehavior(value), &ArbeloPreferences::startBehaviorChanged);
}

void ArbeloPreferences::settheme(ApplicationTheme::Value value)
{
    _afterStore(ArbeloSettings::instance()->settheme(value), &ArbeloPreferences::themeChanged);
}

void ArbeloPreferences::setscreenshotMultiplicationFactor(int value)
{
    // Anything below 2 is stored as 1: -3, 0 and 1 all give 1, while 2 stays 2.
    _afterStore(ArbeloSettings::instance()->setscreenshotMultiplicationFactor(value < 2 ? 1 : value),
                &ArbeloPreferences::screenshotMultiplicationFactorChanged);
}

void ArbeloPreferences::setantialiasing(AntialiasingSetting::Value value)
{
    _afterStore(ArbeloSettings::instance()->setantialiasingSamples(value), &ArbeloPreferences::antialiasingChanged);
}

void ArbeloPreferences::settextRenderer(TextRendererSetting::Value value)
{
    _afterStore(ArbeloSettings::instance()->settextRenderer(value), &ArbeloPreferences::textRendererChanged);
}

ArbeloPreferences::Snapshot ArbeloPreferences::_current() const
{
    // The values fill Snapshot by position, so their order must follow its fields.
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
    // Only these two settings call for a restart. A new theme sets hasChanges alone, and choosing
    // the old theme again clears it, as the comparison is with the snapshot and not with the
    // previous value.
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
