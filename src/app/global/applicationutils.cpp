/*
 * Gives QML the build and version facts and the licence texts, and registers the application's QML
 * types. One static object serves every engine through qmlSingleton. THIRD_PARTIES feeds both
 * halves of the licence display: thirdPartyComponents lists its rows, and the names in that list
 * are the keys licenseText accepts.
 */
#include "global/applicationutils.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QtDebug>
#include <QVariantMap>

#include <QLocale>
#include <QQmlEngine>
#include <QRegularExpression>

#include <ruvidevi.h>

#include "global/arbelo.h"
#include "global/arbelopreferences.h"
#include "global/arbeloupdater.h"
#include "global/newsreader.h"

namespace {
// Fixed at compile time and edited by hand: ruvideviVersion gives "4.6.5" whichever library is
// loaded, while ruvideviProtocol asks the library.
constexpr int RUVIDEVI_MAJOR = 4;
constexpr int RUVIDEVI_MINOR = 6;
constexpr int RUVIDEVI_PATCH = 5;
const char* const QML_URI = "RuvideviArbelo";
} // namespace

ApplicationUtils* ApplicationUtils::instance()
{
    // Built at the first call, so the constructor runs then and not at program start.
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
    // An engine otherwise takes ownership of the object a singleton provider returns and deletes
    // it with itself, which must not happen to a static object shared by several engines.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

// The constructor passes __DATE__ and __TIME__, which tell when this source file was compiled; a
// build that leaves it untouched keeps the old time.
QDateTime ApplicationUtils::parseBuildDateTime(const QString& date, const QString& time)
{
    // __DATE__ pads a day below 10 with a second space: "Jan  5" has to become "Jan 5" to fit the
    // single spaces of the format.
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // The compiler writes English month names, so the user's own locale could fail to read them.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate day = english.toDate(QString(date).replace(spaces, QStringLiteral(" ")).trimmed(), QStringLiteral("MMM d yyyy"));
    const QTime hour = english.toTime(QString(time).replace(spaces, QStringLiteral(" ")).trimmed(), QStringLiteral("hh:mm:ss"));
    // Taken as local time. Text that does not parse as a date gives an invalid QDateTime, not an
    // error.
    return QDateTime(day, hour);
}

QString ApplicationUtils::qtBuildVersion() const
{
    return QStringLiteral(QT_VERSION_STR);
}

// The Qt library loaded now, which can be newer than the headers qtBuildVersion reports.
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
    // Later calls return at once, so each type is registered a single time however many engines
    // are made.
    static bool s_registered = false;
    if (s_registered)
        return;
    s_registered = true;
    // Providers rather than instances: every engine (the editor's, the tests' in turn) gets the
    // same objects, which stay the program's.
    // (The system view's palettes reach the controller's slots for the files of running agents
    // through this singleton of the module they import.)
    qmlRegisterSingletonType<Arbelo>(QML_URI, 1, 0, "Arbelo", &Arbelo::qmlSingleton);
    qmlRegisterSingletonType<ArbeloPreferences>(QML_URI, 1, 0, "ArbeloPreferences", &ArbeloPreferences::qmlSingleton);
    qmlRegisterSingletonType<ArbeloUpdater>(QML_URI, 1, 0, "ArbeloUpdater", &ArbeloUpdater::qmlSingleton);
    qmlRegisterSingletonType<ApplicationUtils>(QML_URI, 1, 0, "ApplicationUtils", &ApplicationUtils::qmlSingleton);
    // An ordinary type, unlike the singletons above: each use in QML creates an object of its own.
    qmlRegisterType<TessmarkNewsReader>(QML_URI, 1, 0, "TessmarkNewsReader");
}

namespace {

struct ThirdParty
{
    const char* name;
    const char* section;
    const char* source;  // Debian package, or the bundle's files
    const char* license;
    // QFile opens both kinds alike; a path starting with ":/" is looked up in the resources built
    // into the program, not on the disk.
    const char* textPath; // the licence text: a Debian copyright file or a bundled resource
};

// What the editor program (its framework and plug-ins included) and its converter link or bundle
// beside Qt.
const ThirdParty THIRD_PARTIES[] = {
    {"ZeroMQ", "Libraries", "libzmq5", "LGPL-3.0+ with a linking exception", "/usr/share/doc/libzmq5/copyright"},
    {"CZMQ", "Libraries", "libczmq4", "MPL-2.0", "/usr/share/doc/libczmq4/copyright"},
    {"libsodium", "Libraries", "libsodium23", "ISC", "/usr/share/doc/libsodium23/copyright"},
    {"YAJL", "Libraries", "libyajl2", "ISC", "/usr/share/doc/libyajl2/copyright"},
    {"libgit2", "Libraries", "libgit2-1.5", "GPL-2.0 with linking exception", "/usr/share/doc/libgit2-1.5/copyright"},
    {"QtKeychain", "Libraries", "libqt6keychain1", "BSD-2-Clause", "/usr/share/doc/libqt6keychain1/copyright"},
    {"Protobuf", "Libraries", "libprotobuf32", "BSD-3-Clause", "/usr/share/doc/libprotobuf32/copyright"},
    {"OpenSSL", "Libraries", "libssl3", "Apache-2.0", "/usr/share/doc/libssl3/copyright"},
    {"ANTLR 4 C++ runtime", "Libraries", "libantlr4-runtime4.9", "BSD-3-Clause", "/usr/share/doc/libantlr4-runtime4.9/copyright"},
    {"jemalloc", "Libraries", "libjemalloc2", "BSD-2-Clause", "/usr/share/doc/libjemalloc2/copyright"},
    {"Asap", "Fonts", "bundled", "OFL-1.1", ":/thirdparty/fonts/asap-OFL.txt"},
    {"Asap condensed", "Fonts", "bundled", "OFL-1.1", ":/thirdparty/fonts/asapcondensed-OFL.txt"},
    {"JetBrains Mono", "Fonts", "bundled (from fonts-jetbrains-mono)", "OFL-1.1", ":/thirdparty/fonts/jetbrainsmono-OFL.txt"},
    {"Titillium Web", "Fonts", "bundled", "OFL-1.1", ":/thirdparty/fonts/titilliumweb-OFL.txt"},
    {"Ubuntu Mono", "Fonts", "bundled", "Ubuntu Font Licence 1.0", ":/thirdparty/fonts/ubuntumono-UFL.txt"},
};
// Qt has no row in the table, so its text is asked for by the licence's name instead of a
// component's.
const char* const QT_LICENSE_NAME = "LGPL-3.0";
const char* const QT_LICENSE_PATH = ":/resources/licenses/lgpl-3.0.txt";
// Copyright files are small; a bound keeps a strange one from filling the popup.
constexpr qint64 LICENSE_TEXT_LIMIT = 512 * 1024;

} // namespace

QVariantList ApplicationUtils::thirdPartyComponents() const
{
    QVariantList list;
    // The rows keep the table's order. textPath is left out of the maps; licenseText finds it
    // again from the name.
    for (const ThirdParty& party : THIRD_PARTIES)
        list.append(QVariantMap{{QStringLiteral("name"), QString::fromUtf8(party.name)},
                                {QStringLiteral("section"), QString::fromUtf8(party.section)},
                                {QStringLiteral("source"), QString::fromUtf8(party.source)},
                                {QStringLiteral("license"), QString::fromUtf8(party.license)}});
    return list;
}

QString ApplicationUtils::licenseText(const QString& name) const
{
    QString path;
    // The name is compared whole and with its case, and is never used as a path: "ZeroMQ" finds
    // its row, "zeromq" finds nothing.
    if (name == QLatin1String(QT_LICENSE_NAME))
        path = QString::fromLatin1(QT_LICENSE_PATH);
    for (const ThirdParty& party : THIRD_PARTIES) {
        if (name == QLatin1String(party.name))
            path = QString::fromLatin1(party.textPath);
    }
    // An unknown name gives an empty string, whereas a known one whose file cannot be opened gives
    // the sentence below with its path. A caller can tell the two apart.
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return tr("The licence text is installed with the component (%1).").arg(path);
    // The limit counts bytes, 512 * 1024 = 524288, and a longer file is cut there without notice.
    // A cut inside a multi-byte character shows as a replacement character at the end.
    return QString::fromUtf8(file.read(LICENSE_TEXT_LIMIT));
}
