#include "ZkSettings.h"

#include <QDebug>

#include "ZkQuickGeneral.h"

ZkSettings* ZkSettings::Instance(const QString& filePath)
{
    static ZkSettings instance(filePath);
    return &instance;
}

ZkSettings::ZkSettings(const QString& filePath)
    : QSettings(filePath, QSettings::IniFormat)
{
    if (filePath.isEmpty())
        qFatal("The first instance of ZkSettings::Instance() must have a valid file path !");
    qCInfo(ZkQuickGeneral()) << "New Zk Settings file at:" << filePath;
}
