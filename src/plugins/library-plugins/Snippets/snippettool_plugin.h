// The plug-in file of the snippet tool: a tool plug-in of its own, beside the snippets view of the
// library window.
#pragma once

#include "snippettool.h"

class SnippetToolFilePlugin : public SnippetToolPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "snippettoolplug.json")

public:
    explicit SnippetToolFilePlugin(QObject* parent = nullptr)
        : SnippetToolPlugin(parent)
    {
    }
};
