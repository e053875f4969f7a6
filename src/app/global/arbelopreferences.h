#pragma once

#include <QObject>

#include "global/arbeloenums.h"
#include "base/ZkEnumListModel.h"

class QQmlEngine;
class QJSEngine;

// The editor's preferences for the preferences popup: read and written straight through the
// settings (a choice is stored at once), offered as enum lists, and compared with the values the
// popup found when it opened, so that it can say whether a restart is needed.
class ArbeloPreferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY hasChangesChanged)
    Q_PROPERTY(bool needToRestartToApplyChanges READ needToRestartToApplyChanges NOTIFY needToRestartToApplyChangesChanged)
    Q_PROPERTY(AbstractZkEnumListModel* startBehaviors READ startBehaviors CONSTANT)
    Q_PROPERTY(ApplicationStartBehavior::Value startBehavior READ startBehavior WRITE setstartBehavior NOTIFY startBehaviorChanged)
    Q_PROPERTY(AbstractZkEnumListModel* themes READ themes CONSTANT)
    Q_PROPERTY(ApplicationTheme::Value theme READ theme WRITE settheme NOTIFY themeChanged)
    Q_PROPERTY(int screenshotMultiplicationFactor READ screenshotMultiplicationFactor WRITE setscreenshotMultiplicationFactor
                   NOTIFY screenshotMultiplicationFactorChanged)
    Q_PROPERTY(AbstractZkEnumListModel* antialiasingValues READ antialiasingValues CONSTANT)
    Q_PROPERTY(AntialiasingSetting::Value antialiasing READ antialiasing WRITE setantialiasing NOTIFY antialiasingChanged)
    Q_PROPERTY(AbstractZkEnumListModel* textRendererValues READ textRendererValues CONSTANT)
    Q_PROPERTY(TextRendererSetting::Value textRenderer READ textRenderer WRITE settextRenderer NOTIFY textRendererChanged)

public:
    static ArbeloPreferences* instance();
    static QObject* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool hasChanges() const { return _hasChanges; }
    bool needToRestartToApplyChanges() const { return _needToRestart; }
    AbstractZkEnumListModel* startBehaviors() { return &_startBehaviors; }
    AbstractZkEnumListModel* themes() { return &_themes; }
    AbstractZkEnumListModel* antialiasingValues() { return &_antialiasingValues; }
    AbstractZkEnumListModel* textRendererValues() { return &_textRendererValues; }

    ApplicationStartBehavior::Value startBehavior() const;
    ApplicationTheme::Value theme() const;
    int screenshotMultiplicationFactor() const;
    AntialiasingSetting::Value antialiasing() const;
    TextRendererSetting::Value textRenderer() const;

    void setstartBehavior(ApplicationStartBehavior::Value value);
    void settheme(ApplicationTheme::Value value);
    void setscreenshotMultiplicationFactor(int value);
    void setantialiasing(AntialiasingSetting::Value value);
    void settextRenderer(TextRendererSetting::Value value);

    // The values the comparison starts from (the popup calls it when it opens).
    Q_INVOKABLE void saveValues();

Q_SIGNALS:
    void hasChangesChanged();
    void needToRestartToApplyChangesChanged();
    void startBehaviorChanged();
    void themeChanged();
    void screenshotMultiplicationFactorChanged();
    void antialiasingChanged();
    void textRendererChanged();

private:
    ArbeloPreferences();
    void _checkChanges();
    // After a setting's store: when it changed, the comparison, then its notification.
    void _afterStore(bool changed, void (ArbeloPreferences::*notify)());

    bool _hasChanges = false;
    bool _needToRestart = false;
    ZkEnumListModel<ApplicationStartBehavior> _startBehaviors;
    ZkEnumListModel<ApplicationTheme> _themes;
    ZkEnumListModel<AntialiasingSetting> _antialiasingValues;
    ZkEnumListModel<TextRendererSetting> _textRendererValues;
    struct Snapshot
    {
        int startBehavior = 0;
        int theme = 0;
        int screenshotFactor = 0;
        int antialiasing = 0;
        int textRenderer = 0;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot _current() const;
    Snapshot _saved;
};
