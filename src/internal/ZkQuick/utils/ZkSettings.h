#pragma once

#include <QSettings>
#include <QString>

// Process-wide settings store in INI format. The first call of Instance() fixes its file.
class ZkSettings : public QSettings
{
    Q_OBJECT

public:
    // The first call creates the store on `filePath` (an empty path stops the program); later
    // calls return it whatever they pass.
    static ZkSettings* Instance(const QString& filePath);

    explicit ZkSettings(const QString& filePath);
};
