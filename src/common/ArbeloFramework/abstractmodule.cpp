/*
 * Registers a QML file as a type, after checking that the resources hold it.
 */
#include "abstractmodule.h"

#include <QFile>
#include <QUrl>
#include <QtDebug>
#include <QtQml>

void AbstractModule::registerQmlFile(const QUrl& url, const char* uri, const char* name, bool singleton)
{
    // QFile wants the ":" form of a resource path: qrc:/ui/A.qml is looked up as :/ui/A.qml.
    if (!QFile::exists(QLatin1Char(':') + url.path()))
        qCritical().noquote() << "QML file" << url.toString() << "of the type" << name << "of" << uri
                              << "is missing from the resources";
    if (singleton)
        qmlRegisterSingletonType(url, uri, 1, 0, name);
    else
        qmlRegisterType(url, uri, 1, 0, name);
}
