#pragma once

#include "plugins/basearbelosystemviewplugin.h"

// A class plug-in whose instances are agents that the editor starts itself from an executable
// shipped with it; its instances get internal-agent controllers.
class ArbeloSystemViewClassPluginAttachedToArbelo : public ArbeloSystemViewClassPlugin
{
    Q_OBJECT

public:
    explicit ArbeloSystemViewClassPluginAttachedToArbelo(QObject* parent = nullptr);

    // The executable in double quotes, or empty.
    QString getDefaultExecutablePath() const;
    // Whether an agent reported with that command line was started from this plug-in's executable
    // with the port on which the editor runs now.
    bool commandLineMatchesWithDefaultCommandLine(const QString& commandLine) const;

protected:
    // Makes every instance of the class a pure agent that holds no instances.
    void _configureClass(Class* classObject);

    QString _defaultExecutablePath;
};
