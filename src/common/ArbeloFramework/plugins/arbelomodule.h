#pragma once

#include <QObject>
#include <QVariantList>

// The controller behind one QML window of an extension; the window owns it.
class ArbeloModule : public QObject
{
    Q_OBJECT

public:
    explicit ArbeloModule(QObject* parent = nullptr);

    virtual void onOpened(QObject* object, const QVariantList& customArguments);
    virtual void onApplicationAboutToQuit() {}
    virtual void onApplicationCrashed() {}
    virtual void onApplicationKilled() {}
    virtual void onSystemSleep() {}
    virtual void onSystemWake() {}
};
