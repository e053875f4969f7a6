#pragma once

#include <QObject>
#include <QString>

#include "properties/ZkPropertyHelpers.h"

// The process-wide network configuration of the editor's agent: the network device and port it
// uses, and the IP address of that device. This holds what hosts and script runs read; the device
// monitoring and the settings side join it with the network bridge.
class NetworkConfiguration : public QObject
{
    Q_OBJECT
    ZK_QML_PROPERTY_WITH_SIGNAL_VALUE(QString, currentNetworkDevice)
    ZK_QML_PROPERTY_WITH_SIGNAL_VALUE(uint, currentPort)
    Q_PROPERTY(QString currentIpAddress READ currentIpAddress NOTIFY currentIpAddressChanged)
    ZK_CPP_PROPERTY(QString, currentIpAddress)

public:
    explicit NetworkConfiguration(QObject* parent = nullptr);

    static NetworkConfiguration* instance();
};
