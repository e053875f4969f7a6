#include "global/networkconfiguration.h"

#include <QJSEngine>

#include "global/arbelosettings.h"

NetworkConfiguration::NetworkConfiguration(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _currentPort = ArbeloSettings::DEFAULT_NETWORK_PORT;
}

NetworkConfiguration* NetworkConfiguration::instance()
{
    static NetworkConfiguration configuration;
    return &configuration;
}
