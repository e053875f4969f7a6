// The "Snippets" view of the library window: the snippets of the document listed on the left, the
// snippet editor in the centre, and the syntax definition of snippet code for the code editor. The
// snippet tool, which runs the snippets dropped on system views, is a plug-in file of its own
// (snippettool_plugin.h).
#pragma once

#include "plugins/basearbelolibraryplugin.h"

class SnippetsPlugin : public ArbeloLibraryQWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.LibraryQWidgetPlugin/1.0" FILE "snippetsplug.json")

public:
    explicit SnippetsPlugin(QObject* parent = nullptr);

    QString uuid() const override;
    bool canOpen(QObject* object, const QVariantList& arguments) const override;
    BaseArbeloLibraryController* createController(bool isPrimaryWindow, bool leftPanelVisible) override;
    QWidget* createCenterWidget(BaseArbeloLibraryController* controller, QWidget* parent) const override;

private:
    // The module "Snippets" and the snippet code's syntax definition (Snippets::registerQmlTypesAndSyntax).
    static void _registerQmlTypes();
};
