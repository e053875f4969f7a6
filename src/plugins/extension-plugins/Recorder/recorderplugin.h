// The "Record & Replay" extension: its menu entry, its document section and the controllers of its
// windows.
#pragma once

#include <QUrl>

#include "plugins/abstractarbelomoduleplugin.h"

class RecorderModule;

class RecorderPlugin : public AbstractArbeloModulePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.tessmark.ArbeloModulePluginInterface/1.0" FILE "recorderplug.json")
    Q_INTERFACES(ArbeloModulePluginInterface)
    Q_PROPERTY(QUrl qmlItemUrl READ qmlItemUrl CONSTANT)
    Q_PROPERTY(QString recorderProgramPath READ recorderProgramPath CONSTANT)

public:
    explicit RecorderPlugin(QObject* parent = nullptr);
    ~RecorderPlugin() override;

    QUrl qmlItemUrl() const { return QUrl(QStringLiteral("qrc:/qml/RecordAndReplay/main.qml")); }
    QString recorderProgramPath() const { return _recorderProgramPath; }

    QString uuid() const override;
    QString jsonTag() const override { return QStringLiteral("recordAndReplay"); }
    QJsonObject exportToJson() const override;
    void loadFromJson(const QJsonObject& section, QList<JsonDocumentError>& errors) override;
    // The saved data belong to the document: a new or another document starts without them.
    void onSystemDocumentCleared() override;

    // A new controller for one window of the extension, without parent (the window owns it).
    Q_INVOKABLE RecorderModule* createArbeloModule();

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool isPrimary) override;

private:
    void _registerQmlTypes();
    QString _recorderProgramPath;
};
