#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

// Build and version facts for the About popup and QML.
class ApplicationUtils : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isDebug READ isDebug CONSTANT)
    Q_PROPERTY(QDateTime buildDateTime READ buildDateTime CONSTANT)
    Q_PROPERTY(QString qtBuildVersion READ qtBuildVersion CONSTANT)
    Q_PROPERTY(QString qtRuntimeVersion READ qtRuntimeVersion CONSTANT)
    Q_PROPERTY(QString ruvideviVersion READ ruvideviVersion CONSTANT)
    Q_PROPERTY(QString ruvideviProtocol READ ruvideviProtocol CONSTANT)

public:
    static ApplicationUtils* instance();
    static QObject* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool isDebug() const { return false; }
    QDateTime buildDateTime() const { return _buildDateTime; }
    QString qtBuildVersion() const;
    QString qtRuntimeVersion() const;
    QString ruvideviVersion() const;
    QString ruvideviProtocol() const;

    // The compiler's build date ("MMM d yyyy", runs of spaces collapsed) and time.
    static QDateTime parseBuildDateTime(const QString& date, const QString& time);

    // The application's QML singletons and types (after the framework's): Arbelo,
    // ArbeloPreferences, ArbeloUpdater, ApplicationUtils, TessmarkNewsReader.
    static void registerCustomTypes();

private:
    ApplicationUtils();
    QDateTime _buildDateTime;
};
