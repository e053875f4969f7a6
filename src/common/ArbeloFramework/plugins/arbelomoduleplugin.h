#pragma once

#include <QUrl>

#include "plugins/abstractarbelomoduleplugin.h"

class ArbeloModule;
class ArbeloModuleQWidgetWindow;

// An extension whose windows show the root item of its QML file, each driven by a controller of
// its own.
class ArbeloModulePlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT
    Q_PROPERTY(QUrl qmlItemUrl READ qmlItemUrl NOTIFY qmlItemUrlChanged)

public:
    explicit ArbeloModulePlugin(QObject* parent = nullptr);

    QUrl qmlItemUrl() const { return _qmlItemUrl; }
    void setqmlItemUrl(const QUrl& value);

    // A new controller for one window, or null for a window without one.
    virtual ArbeloModule* createArbeloModule() = 0;

Q_SIGNALS:
    void qmlItemUrlChanged();

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool isPrimary) override;

private:
    QUrl _qmlItemUrl;
};

// An extension whose windows are widget main windows.
class ArbeloModuleQWidgetPlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT

public:
    explicit ArbeloModuleQWidgetPlugin(QObject* parent = nullptr);

    // A new main window, not shown yet, or null.
    virtual ArbeloModuleQWidgetWindow* createWindow(bool isPrimary) = 0;

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool isPrimary) override;
};
