#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include "properties/ZkPropertyHelpers.h"

// The client of the outside requirements-management server. This holds what requirements use to
// push test statuses (the base address, the bearer token, the network access manager); the
// authentication and the requirements import join it with the external imports.
class Visure : public QObject
{
    Q_OBJECT
    ZK_QML_PROPERTY(QString, authToken)

public:
    static const QString SETTINGS_KEY_URL;
    // Stored when the settings hold no address.
    static const QString DEFAULT_URL;

    explicit Visure(QObject* parent = nullptr);

    static Visure* instance();

    // The base address of the server, from the settings ("visure_url").
    QString visureUrl() const;
    QNetworkAccessManager* networkAccessManager() { return &_networkAccessManager; }

private:
    QNetworkAccessManager _networkAccessManager;
};
