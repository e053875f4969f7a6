// The "Classes" library plug-in: the packages and classes of the document's library beside the
// page of the chosen one.
#pragma once

#include "plugins/basearbelolibraryplugin.h"

class ClassesPlugin : public ArbeloLibraryQMLPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.LibraryQMLPlugin/1.0" FILE "classesplug.json")

public:
    explicit ClassesPlugin(QObject* parent = nullptr);

    QString uuid() const override;
    bool canOpen(QObject* object, const QVariantList& arguments) const override;
    // A new controller without parent: the library window owns it.
    BaseArbeloLibraryController* createController(bool isPrimaryWindow, bool leftPanelVisible) override;

private:
    static void _registerQmlTypes();
};
