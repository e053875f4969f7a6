// Recorder instance: the options read from and written into the recorder's command line, and its name.
#include <QCommandLineParser>
#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "global/arbeloutils.h"
#include "recordercore.h"
#include "recorderinstance.h"
#include "systemview/systemviewmanager.h"

using namespace RecorderConstants;

// Brings the option properties in line with the command line: an option that is absent resets its
// property to false or empty, so nothing from an earlier line survives. It goes through the set
// methods, because the update methods would write each option back into the line being read.
void RecorderInstance::_extractDataFromCommandLine(const QString& commandLine)
{
    // An empty line is not treated as a line without options: the properties keep their values.
    if (commandLine.trimmed().isEmpty()) {
        qWarning() << "Recorder: can not extract data from an empty command line";
        return;
    }
    // Double quotes hold a path with spaces together: recorder --database "/data/my rec" gives
    // three words. The parser skips the first word as the program's name, so the program must stay
    // in the list.
    const QStringList words = QProcess::splitCommand(commandLine);
    QCommandLineParser parser;
    const QCommandLineOption cassandra({RECORDER_CASSANDRA_SHORT_OPTION_NAME, RECORDER_CASSANDRA_LONG_OPTION_NAME}, QString(), QStringLiteral("cassandraAdress"));
    const QCommandLineOption keyspace({RECORDER_KEYSPACE_SHORT_OPTION_NAME, RECORDER_KEYSPACE_LONG_OPTION_NAME}, QString(), QStringLiteral("keyspaceName"));
    const QCommandLineOption verbose(QStringList{RECORDER_VERBOSE_SHORT_OPTION_NAME, RECORDER_VERBOSE_LONG_OPTION_NAME});
    const QCommandLineOption privateCert({RECORDER_PRIVATECERT_SHORT_OPTION_NAME, RECORDER_PRIVATECERT_LONG_OPTION_NAME}, QString(), QStringLiteral("path"));
    const QCommandLineOption publicCerts({RECORDER_PUBLICCERTS_SHORT_OPTION_NAME, RECORDER_PUBLICCERTS_LONG_OPTION_NAME}, QString(), QStringLiteral("path"));
    const QCommandLineOption timestamped(QStringList{RECORDER_TIMESTAMPED_REPLAY_SHORT_OPTION_NAME, RECORDER_TIMESTAMPED_REPLAY_LONG_OPTION_NAME});
    const QCommandLineOption database(RECORDER_DATABASE_LONG_OPTION_NAME, QString(), QStringLiteral("folder"));
    parser.addOptions({cassandra, keyspace, verbose, privateCert, publicCerts, timestamped, database});
    // parse() and not process(), which would end the whole application on an unknown option.
    // Options not declared above are passed over, and the declared ones are still read.
    parser.parse(words);

    setisVerbose(parser.isSet(verbose));
    _setdatabaseFolder(parser.isSet(database) ? parser.value(database).trimmed() : QString());
    setcassandraEndpoint(parser.isSet(cassandra) ? parser.value(cassandra).trimmed() : QString());
    setcustomKeyspace(parser.isSet(keyspace) ? parser.value(keyspace).trimmed() : QString());
    // The command line has no separate switch for the keyspace: a non-empty name is what turns it
    // on.
    setuseCustomKeyspace(!_customKeyspace.isEmpty());
    setprivateAgentCertificateFilePath(parser.isSet(privateCert) ? parser.value(privateCert).trimmed() : QString());
    setpublicCertificatesDirectoryPath(parser.isSet(publicCerts) ? parser.value(publicCerts).trimmed() : QString());
    // Derived in the same way: one of the two certificate paths is enough to show security as
    // active.
    setisRuvideviSecurityActivate(!_privateAgentCertificateFilePath.isEmpty()
                                  || !_publicCertificatesDirectoryPath.isEmpty());
    setisInTimestampedReplayMode(parser.isSet(timestamped));
}

QString RecorderInstance::_parseCassandraEndpoint(const QString& text) const
{
    QString value = text.trimmed();
    if (value.isEmpty())
        return QString();
    // Without a scheme, QUrl would take "db1" in "db1:9043" for the scheme and find no host.
    if (!value.startsWith(QStringLiteral("tcp://")))
        value.prepend(QStringLiteral("tcp://"));
    const QUrl url(value, QUrl::TolerantMode);
    // QUrl::port() returns -1 when the address names no port.
    return QStringLiteral("%1:%2").arg(url.host(QUrl::FullyDecoded), url.port() < 0 ? DEFAULT_CASSANDRA_PORT_STRING
                                                                                    : QString::number(url.port()));
}

// Stores the normalized address and leaves the command line alone. The comparison comes after
// normalizing, so "db1" over a stored "db1:9042" emits nothing.
void RecorderInstance::setcassandraEndpoint(const QString& text)
{
    const QString endpoint = _parseCassandraEndpoint(text);
    if (endpoint == _cassandraEndpoint)
        return;
    _cassandraEndpoint = endpoint;
    Q_EMIT cassandraEndpointChanged();
    // The URL and the offline mode are computed from the endpoint and have no setter of their own,
    // so their signals must be emitted here.
    Q_EMIT cassandraEndpointUrlChanged();
    Q_EMIT offlineModeChanged();
}

QUrl RecorderInstance::cassandraEndpointUrl() const
{
    return _cassandraEndpoint.isEmpty() ? QUrl()
                                        : QUrl(QStringLiteral("tcp://") + _cassandraEndpoint, QUrl::TolerantMode);
}

// Property first, command line second: the option is written from _cassandraEndpoint, so typing
// "db1" puts "db1:9042" into the line. An empty value clears the endpoint and takes the option
// out.
void RecorderInstance::updateCassandraEndpoint(const QString& value)
{
    const QString trimmed = value.trimmed();
    if (trimmed == _cassandraEndpoint)
        return;
    setcassandraEndpoint(trimmed);
    _updateCommandLineOptionWithArgument(RECORDER_CASSANDRA_LONG_OPTION_NAME, RECORDER_CASSANDRA_SHORT_OPTION_NAME, _cassandraEndpoint);
}

void RecorderInstance::_setdatabaseFolder(const QString& folder)
{
    if (folder == _databaseFolder)
        return;
    // Must be read before the folder changes, as offlineMode() depends on it. Going from one
    // folder to another, or adding a folder while an address is set, leaves the mode as it was and
    // emits only databaseFolderChanged.
    const bool wasOffline = offlineMode();
    _databaseFolder = folder;
    Q_EMIT databaseFolderChanged();
    if (wasOffline != offlineMode())
        Q_EMIT offlineModeChanged();
}

void RecorderInstance::updateRecordStore(const QString& value)
{
    const QString text = value.trimmed();
    QString folder;
    if (text.startsWith(QStringLiteral("file:")))
        folder = QUrl(text).toLocalFile();
    else if (text == QStringLiteral("~") || text.startsWith(QStringLiteral("~/")))
        folder = QDir::homePath() + text.mid(1);
    else if (text.startsWith(QLatin1Char('/')))
        folder = text;
    if (!folder.isEmpty())
        folder = QDir::cleanPath(folder);
    // One store at a time: the folder replaces the address and the other way round.
    if (folder.isEmpty())
        updateCassandraEndpoint(text);
    else
        updateCassandraEndpoint(QString());
    // Also reached with an empty folder, when an address replaces the embedded store: the option
    // is then removed. When a first folder replaces an address, the address is already gone here,
    // so listeners see offline mode turn true and then false again.
    if (folder != _databaseFolder) {
        _setdatabaseFolder(folder);
        _updateCommandLineOptionWithArgument(RECORDER_DATABASE_LONG_OPTION_NAME, QString(), folder);
    }
}

// Switching off removes the option but keeps the name in _customKeyspace, so switching on again
// can write it back. With no name yet, only the switch changes; updateCustomKeyspace writes the
// option once a name arrives.
void RecorderInstance::updateUseCustomKeyspace(bool value)
{
    if (value == _useCustomKeyspace)
        return;
    setuseCustomKeyspace(value);
    if (!_customKeyspace.isEmpty())
        _updateCommandLineOptionWithArgument(RECORDER_KEYSPACE_LONG_OPTION_NAME, RECORDER_KEYSPACE_SHORT_OPTION_NAME, value ? _customKeyspace : QString());
}

void RecorderInstance::updateCustomKeyspace(const QString& value)
{
    static const QRegularExpression CASSANDRA_KEYSPACE_REGEX(QStringLiteral("[^a-zA-Z0-9_]"));
    QString keyspace = value.trimmed();
    // Characters outside letters, digits and underscore are dropped, not replaced: "my-key space"
    // becomes "mykeyspace". This happens before the comparison with the stored name, so a
    // difference in dropped characters alone changes nothing.
    keyspace.remove(CASSANDRA_KEYSPACE_REGEX);
    _updateTextOption(keyspace, &RecorderInstance::_customKeyspace, &RecorderInstance::customKeyspaceChanged,
                      _useCustomKeyspace, RECORDER_KEYSPACE_LONG_OPTION_NAME, RECORDER_KEYSPACE_SHORT_OPTION_NAME);
}

void RecorderInstance::updateUseAuthentication(bool value)
{
    if (value == _useAuthentication)
        return;
    setuseAuthentication(value);
    if (_username.isEmpty() || _password.isEmpty())
        return;
    // Each call reads the command line anew, so the second one starts from what the first one
    // left.
    _updateCommandLineOptionWithArgument(RECORDER_USERNAME_LONG_OPTION_NAME, RECORDER_USERNAME_SHORT_OPTION_NAME, value ? _username : QString());
    _updateCommandLineOptionWithArgument(RECORDER_PASSWORD_LONG_OPTION_NAME, RECORDER_PASSWORD_SHORT_OPTION_NAME, value ? _password : QString());
}

// Shared by the text options that have an on/off switch. The caller passes the switch as
// `written`: while it is off the value is only stored and signalled, and the command line stays
// untouched until the switch is turned on.
void RecorderInstance::_updateTextOption(const QString& value, QString RecorderInstance::*member,
                                         void (RecorderInstance::*changed)(), bool written, const QString& longName,
                                         const QString& shortName)
{
    if (value == this->*member)
        return;
    // Stored before the signal, so that a handler reading the property gets the new value.
    this->*member = value;
    Q_EMIT(this->*changed)();
    if (written)
        _updateCommandLineOptionWithArgument(longName, shortName, value);
}

void RecorderInstance::updateUsername(const QString& value)
{
    _updateTextOption(value.trimmed(), &RecorderInstance::_username, &RecorderInstance::usernameChanged,
                      _useAuthentication, RECORDER_USERNAME_LONG_OPTION_NAME, RECORDER_USERNAME_SHORT_OPTION_NAME);
}

// Not trimmed, unlike the other text options: a space at either end can be part of a password.
void RecorderInstance::updatePassword(const QString& value)
{
    _updateTextOption(value, &RecorderInstance::_password, &RecorderInstance::passwordChanged, _useAuthentication,
                      RECORDER_PASSWORD_LONG_OPTION_NAME, RECORDER_PASSWORD_SHORT_OPTION_NAME);
}

// Adds or removes both certificate options while the two paths stay in their members, which is
// what makes restoring them possible.
void RecorderInstance::updateIsRuvideviSecurityActivate(bool value)
{
    if (value == _isRuvideviSecurityActivate)
        return;
    setisRuvideviSecurityActivate(value);
    if (value)
        _restoreRuvideviSecurityCommandLineOptions();
    else
        _resetRuvideviSecurityCommandLineOptions();
}

void RecorderInstance::_restoreRuvideviSecurityCommandLineOptions()
{
    if (_privateAgentCertificateFilePath.isEmpty() && _publicCertificatesDirectoryPath.isEmpty())
        return;
    const QString start = _commandLine();
    // Both options are edited in a local copy and handed over once, so the agent never gets a line
    // with only one of the two changes. A path that is empty leaves its option alone.
    QString line = start;
    if (!_publicCertificatesDirectoryPath.isEmpty())
        line = ArbeloUtils::updateCommandLineWithArgumentOptionFor(line, QStringLiteral("--") + RECORDER_PUBLICCERTS_LONG_OPTION_NAME,
                                                                   QStringLiteral("-") + RECORDER_PUBLICCERTS_SHORT_OPTION_NAME,
                                                                   _publicCertificatesDirectoryPath);
    if (!_privateAgentCertificateFilePath.isEmpty())
        line = ArbeloUtils::updateCommandLineWithArgumentOptionFor(line, QStringLiteral("--") + RECORDER_PRIVATECERT_LONG_OPTION_NAME,
                                                                   QStringLiteral("-") + RECORDER_PRIVATECERT_SHORT_OPTION_NAME,
                                                                   _privateAgentCertificateFilePath);
    if (line != start)
        _updateAgentCommandLine(line);
}

// The counterpart of the restore: the same steps with an empty value, which takes an option out of
// the line.
void RecorderInstance::_resetRuvideviSecurityCommandLineOptions()
{
    if (_privateAgentCertificateFilePath.isEmpty() && _publicCertificatesDirectoryPath.isEmpty())
        return;
    const QString start = _commandLine();
    QString line = start;
    if (!_publicCertificatesDirectoryPath.isEmpty())
        line = ArbeloUtils::updateCommandLineWithArgumentOptionFor(line, QStringLiteral("--") + RECORDER_PUBLICCERTS_LONG_OPTION_NAME,
                                                                   QStringLiteral("-") + RECORDER_PUBLICCERTS_SHORT_OPTION_NAME, QString());
    if (!_privateAgentCertificateFilePath.isEmpty())
        line = ArbeloUtils::updateCommandLineWithArgumentOptionFor(line, QStringLiteral("--") + RECORDER_PRIVATECERT_LONG_OPTION_NAME,
                                                                   QStringLiteral("-") + RECORDER_PRIVATECERT_SHORT_OPTION_NAME, QString());
    if (line != start)
        _updateAgentCommandLine(line);
}

void RecorderInstance::updatePrivateAgentCertificateFilePath(const QString& value)
{
    _updateTextOption(value.trimmed(), &RecorderInstance::_privateAgentCertificateFilePath,
                      &RecorderInstance::privateAgentCertificateFilePathChanged, _isRuvideviSecurityActivate,
                      RECORDER_PRIVATECERT_LONG_OPTION_NAME, RECORDER_PRIVATECERT_SHORT_OPTION_NAME);
}

void RecorderInstance::updatePublicCertificatesDirectoryPath(const QString& value)
{
    _updateTextOption(value.trimmed(), &RecorderInstance::_publicCertificatesDirectoryPath,
                      &RecorderInstance::publicCertificatesDirectoryPathChanged, _isRuvideviSecurityActivate,
                      RECORDER_PUBLICCERTS_LONG_OPTION_NAME, RECORDER_PUBLICCERTS_SHORT_OPTION_NAME);
}

void RecorderInstance::updateIsVerbose(bool value)
{
    if (value == _isVerbose)
        return;
    setisVerbose(value);
    _updateCommandLineOptionWithoutArgument(RECORDER_VERBOSE_LONG_OPTION_NAME, RECORDER_VERBOSE_SHORT_OPTION_NAME, value);
}

void RecorderInstance::updateTimestampedReplayMode(bool enabled)
{
    if (enabled == _isInTimestampedReplayMode)
        return;
    setisInTimestampedReplayMode(enabled);
    _updateCommandLineOptionWithoutArgument(RECORDER_TIMESTAMPED_REPLAY_LONG_OPTION_NAME, RECORDER_TIMESTAMPED_REPLAY_SHORT_OPTION_NAME, enabled);
}

// Takes the names without dashes and adds them here. An empty value asks for the option's removal.
// The short name may be empty, as for --database, and is then passed on empty instead of as a lone
// "-".
void RecorderInstance::_updateCommandLineOptionWithArgument(const QString& longName, const QString& shortName,
                                                            const QString& value)
{
    // Callers have stored the new value by now, so without an agent info the property changes and
    // the command line does not.
    if (longName.isEmpty() || !_encounteredAgentInfo) {
        qWarning() << "Recorder: no command line to write the option" << longName << "into";
        return;
    }
    const QString current = _commandLine();
    const QString updated = ArbeloUtils::updateCommandLineWithArgumentOptionFor(
        current, QStringLiteral("--") + longName, shortName.isEmpty() ? QString() : QStringLiteral("-") + shortName,
        value);
    if (updated != current)
        _updateAgentCommandLine(updated);
}

// The same for an option that takes no value: `enabled` decides whether it is present in the line.
void RecorderInstance::_updateCommandLineOptionWithoutArgument(const QString& longName, const QString& shortName,
                                                               bool enabled)
{
    if (longName.isEmpty() || !_encounteredAgentInfo) {
        qWarning() << "Recorder: no command line to write the option" << longName << "into";
        return;
    }
    const QString current = _commandLine();
    const QString updated = ArbeloUtils::updateCommandLineWithNoArgumentOptionFor(
        current, QStringLiteral("--") + longName, shortName.isEmpty() ? QString() : QStringLiteral("-") + shortName,
        enabled);
    if (updated != current)
        _updateAgentCommandLine(updated);
}

// Every change to the command line in these option methods ends here and goes through the view's
// manager, not straight into the agent info. An empty line is refused, since it would leave
// nothing to start.
void RecorderInstance::_updateAgentCommandLine(const QString& commandLine)
{
    if (commandLine.trimmed().isEmpty() || !_instance || !_encounteredAgentInfo || !_encounteredAgentsOnHost) {
        qWarning() << "Recorder: the command line of" << name() << "cannot be changed";
        return;
    }
    if (commandLine == _encounteredAgentInfo->commandLine())
        return;
    SystemViewManager::instance()->udapteEncounteredAgentInfoCommandLineNoUndoRedo(
        _instance, _encounteredAgentsOnHost, _encounteredAgentInfo, commandLine, false);
}

// Looks among all agents of the view, not only recorders. The name is cleaned exactly as
// updateName does it, so the text checked is the text that would be stored.
bool RecorderInstance::isRecorderNameAlreadyUsed(const QString& value)
{
    if (!_systemView || !_instance || value.isEmpty())
        return false;
    const QString cleaned = ArbeloUtils::cleanAgentName(value);
    // The instance's own name does not count as taken; otherwise confirming an unchanged name
    // would be reported as a clash.
    if (cleaned == _instance->name())
        return false;
    return _systemView->getAgentByName(cleaned) != nullptr;
}

void RecorderInstance::updateName(const QString& value)
{
    if (!_instance)
        return;
    const QString cleaned = ArbeloUtils::cleanAgentName(value);
    // Tested after cleaning, because text that is not empty may have nothing left once cleaned.
    // The old name then stays.
    if (cleaned.isEmpty()) {
        qWarning() << "Recorder: a recorder needs a name";
        return;
    }
    // The view's manager keeps agent names unique: a name taken meanwhile gets a free suffix.
    if (cleaned != _instance->name())
        SystemViewManager::instance()->updateInstanceName(_instance, cleaned);
}
