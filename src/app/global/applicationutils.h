#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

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

    // Always false: QML's debugging aids (the Debug menu) stay hidden.
    bool isDebug() const { return false; }
    QDateTime buildDateTime() const { return _buildDateTime; }
    QString qtBuildVersion() const;
    QString qtRuntimeVersion() const;
    QString ruvideviVersion() const;
    QString ruvideviProtocol() const;
    // The third parties of the editor, in the Acknowledgments popup's order: maps with "name",
    // "section" ("Libraries" or "Fonts"), "source" (the Debian package or the bundled files) and
    // "license" (its name).
    Q_INVOKABLE QVariantList thirdPartyComponents() const;
    // The licence text of a listed component (its Debian package's copyright file, or the text
    // bundled with a font), "LGPL-3.0" for Qt's licence; a line saying where it is when the file
    // cannot be read. Nothing else is read.
    Q_INVOKABLE QString licenseText(const QString& name) const;

    // The compiler's build date ("MMM d yyyy", runs of spaces collapsed) and time.
    static QDateTime parseBuildDateTime(const QString& date, const QString& time);

    // The application's QML singletons and types (after the framework's): Arbelo,
    // ArbeloPreferences, ArbeloUpdater, ApplicationUtils, TessmarkNewsReader.
    static void registerCustomTypes();

private:
    ApplicationUtils();
    QDateTime _buildDateTime;
};
