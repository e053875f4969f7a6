#pragma once

#include "plugins/arbelomodule.h"

class SystemView;
class SystemViewBaseInstance;

// An extension's controller that follows the current system view of the current document.
class SystemViewArbeloModule : public ArbeloModule
{
    Q_OBJECT
    Q_MOC_INCLUDE("document/system/systemview.h")
    Q_PROPERTY(SystemView* currentSystemView READ currentSystemView NOTIFY currentSystemViewChanged)

public:
    explicit SystemViewArbeloModule(QObject* parent = nullptr);
    ~SystemViewArbeloModule() override;

    SystemView* currentSystemView() const { return _currentSystemView; }
    void setcurrentSystemView(SystemView* view);

Q_SIGNALS:
    void currentSystemViewChanged();

protected Q_SLOTS:
    // A subclass that overrides this and wants the view to follow calls the base.
    virtual void onSystemDocumentChanged();
    virtual void onSystemViewBaseInstanceRegistered(SystemViewBaseInstance* newInstance);
    virtual void onSystemViewBaseInstanceUnregistered(SystemViewBaseInstance* newInstance);

private Q_SLOTS:
    void _currentSystemViewChanged();
    void _oncurrentSystemViewDestroyed(QObject*);

private:
    SystemView* _currentSystemView = nullptr;
    QMetaObject::Connection _viewChangedConnection;
    QMetaObject::Connection _documentChangedConnection;
};
