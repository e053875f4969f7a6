#pragma once

#include "plugins/arbelomoduleplugin.h"

// The library windows: one primary window with the left panel, any number of secondary ones
// showing only the centre of the current library plug-in.
class LibraryEditorPlugin : public ArbeloModuleQWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "libraryeditor_plugin.json")
    Q_INTERFACES(ArbeloModulePluginInterface)

public:
    explicit LibraryEditorPlugin(QObject* parent = nullptr);

    QString uuid() const override;
    ArbeloModuleQWidgetWindow* createWindow(bool isPrimary) override;
    bool overrideSizeOfSecondaryWindows() const override { return true; }
    // Over the centre area of the active library window, when one is active.
    QPoint secondaryWindowOffset() const override;
    QSize secondaryWindowOverriddenSize() const override;

private:
    static void _registerQmlTypes();
};
