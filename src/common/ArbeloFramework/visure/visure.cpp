#include "visure/visure.h"

#include <QJSEngine>

#include "global/arbelosettings.h"

const QString Visure::SETTINGS_KEY_URL = QStringLiteral("visure_url");
const QString Visure::DEFAULT_URL = QStringLiteral("https://localhost/visure");

Visure::Visure(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    ArbeloSettings* settings = ArbeloSettings::instance();
    if (!settings->contains(SETTINGS_KEY_URL))
        settings->setValue(SETTINGS_KEY_URL, DEFAULT_URL);
}

Visure* Visure::instance()
{
    static Visure client;
    return &client;
}

QString Visure::visureUrl() const
{
    return ArbeloSettings::instance()->value(SETTINGS_KEY_URL).toString();
}
