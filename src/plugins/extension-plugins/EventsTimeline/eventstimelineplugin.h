// The "Events & Timeline" extension: its menu entry, the timeline model stored in the document's
// "extensions" section, and the controllers of its windows.
#pragma once

#include "plugins/arbelomoduleplugin.h"

class EventsTimelinePlugin : public ArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "eventstimelineplug.json")
    Q_INTERFACES(ArbeloModulePluginInterface)

public:
    explicit EventsTimelinePlugin(QObject* parent = nullptr);

    QString jsonTag() const override { return QStringLiteral("eventsTimeline"); }
    QJsonObject exportToJson() const override;
    void loadFromJson(const QJsonObject& json, QList<JsonDocumentError>& errors) override;
    // Binds the loaded model to the document's system view and makes sure a timeline exists.
    void onSystemDocumentReady() override;
    // The player stops before the model is emptied.
    void onSystemDocumentCleared() override;
    // Stops the player only; the windows are not told.
    void onSystemSleep() override;
    ArbeloModule* createArbeloModule() override;
    QString uuid() const override;

private:
    static void _registerQmlTypes();
};
