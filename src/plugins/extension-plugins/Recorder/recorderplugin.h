// The "Record & Replay" extension: its menu entry, its document section and the controllers of its
// windows.
#pragma once

#include <QUrl>

#include "plugins/arbelomoduleplugin.h"

class RecorderModule;

class RecorderPlugin : public ArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "recorderplug.json")
    Q_INTERFACES(ArbeloModulePluginInterface)
    Q_PROPERTY(QString recorderProgramPath READ recorderProgramPath CONSTANT)

public:
    explicit RecorderPlugin(QObject* parent = nullptr);
    ~RecorderPlugin() override;

    QString recorderProgramPath() const { return _recorderProgramPath; }

    QString uuid() const override;
    QString jsonTag() const override { return QStringLiteral("recordAndReplay"); }
    QJsonObject exportToJson() const override;
    void loadFromJson(const QJsonObject& section, QList<JsonDocumentError>& errors) override;
    // The saved data belong to the document: a new or another document starts without them.
    void onSystemDocumentCleared() override;

    // A new controller for one window of the extension, without parent (the window owns it).
    ArbeloModule* createArbeloModule() override;

private:
    void _registerQmlTypes();
    QString _recorderProgramPath;
};
