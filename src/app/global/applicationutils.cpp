#include "global/applicationutils.h"

#include <QLocale>
#include <QQmlEngine>
#include <QRegularExpression>

#include <ruvidevi.h>

#include "global/arbelo.h"
#include "global/arbelopreferences.h"
#include "global/arbeloupdater.h"
#include "global/newsreader.h"

namespace {
constexpr int RUVIDEVI_MAJOR = 4;
constexpr int RUVIDEVI_MINOR = 6;
constexpr int RUVIDEVI_PATCH = 5;
const char* const QML_URI = "RuvideviArbeloApp";
} // namespace

ApplicationUtils* ApplicationUtils::instance()
{
    static ApplicationUtils s_instance;
    return &s_instance;
}

QObject* ApplicationUtils::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

ApplicationUtils::ApplicationUtils()
    : _buildDateTime(parseBuildDateTime(QStringLiteral(__DATE__), QStringLiteral(__TIME__)))
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QDateTime ApplicationUtils::parseBuildDateTime(const QString& date, const QString& time)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate day = english.toDate(QString(date).replace(spaces, QStringLiteral(" ")).trimmed(), QStringLiteral("MMM d yyyy"));
    const QTime hour = english.toTime(QString(time).replace(spaces, QStringLiteral(" ")).trimmed(), QStringLiteral("hh:mm:ss"));
    return QDateTime(day, hour);
}

QString ApplicationUtils::qtBuildVersion() const
{
    return QStringLiteral(QT_VERSION_STR);
}

QString ApplicationUtils::qtRuntimeVersion() const
{
    return QString::fromLatin1(qVersion());
}

QString ApplicationUtils::ruvideviVersion() const
{
    return QStringLiteral("%1.%2.%3").arg(RUVIDEVI_MAJOR).arg(RUVIDEVI_MINOR).arg(RUVIDEVI_PATCH);
}

QString ApplicationUtils::ruvideviProtocol() const
{
    return QString::number(omb_protocol());
}

void ApplicationUtils::registerCustomTypes()
{
    static bool s_registered = false;
    if (s_registered)
        return;
    s_registered = true;
    // Providers rather than instances: every engine (the editor's, the tests' in turn) gets the
    // same objects, which stay the program's.
    QQmlEngine::setObjectOwnership(Arbelo::instance(), QQmlEngine::CppOwnership);
    qmlRegisterSingletonType<Arbelo>(QML_URI, 1, 0, "Arbelo", [](QQmlEngine*, QJSEngine*) -> QObject* { return Arbelo::instance(); });
    qmlRegisterSingletonType<ArbeloPreferences>(QML_URI, 1, 0, "ArbeloPreferences", &ArbeloPreferences::qmlSingleton);
    qmlRegisterSingletonType<ArbeloUpdater>(QML_URI, 1, 0, "ArbeloUpdater", &ArbeloUpdater::qmlSingleton);
    qmlRegisterSingletonType<ApplicationUtils>(QML_URI, 1, 0, "ApplicationUtils", &ApplicationUtils::qmlSingleton);
    qmlRegisterType<TessmarkNewsReader>(QML_URI, 1, 0, "TessmarkNewsReader");
}
