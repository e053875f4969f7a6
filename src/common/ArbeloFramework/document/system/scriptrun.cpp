/*
 * Runs a script's code through the external omb program and collects the report each finished run
 * leaves behind. launch() writes the code to a temporary file, prepares an empty report file and
 * starts the process; from there control comes back through QProcess signals, which are forwarded
 * to Script's own signals and then to its handlers. The running flag follows those signals, not
 * the call to launch(), and the runnable flag is derived from it and the code. When the process
 * ends, the report text is read before the run's files are removed, then handed to
 * SystemDocumentHandler. The remaining code converts scripts and their reports to and from JSON
 * and compares scripts by name and code.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtDebug>

#include "document/system/script.h"
#include "document/system/service.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/networkconfiguration.h"

const QString Script::FALLBACK_NAME = QStringLiteral("Unnamed script");
const QString Script::JSON_KEY_CODE = QStringLiteral("code");
const QString Script::JSON_KEY_REPORTS = QStringLiteral("reports");
const QString Script::DATA_KEY_SCRIPT = QStringLiteral("script");
const QString Script::OMBSCRIPT_FILE_EXTENSION = QStringLiteral("ombscript");
// Qt's format letters: "mm" is the minute and "MM" the month, so the stamp reads year, minute,
// day, hour, month, second and millisecond (the report files' names have always read so).
const QString Script::TEMPORARY_SCRIPT_REPORT_DATETIME_FORMAT = QStringLiteral("yyyy-mm-dd-HH:MM:ss.zzz");

Script::Script(const QString& uuid, const QString& name, const QString& code, QObject* parent)
    : PackageOrScriptOrReport(uuid, PackageScriptType::SCRIPT, parent)
    , _code(code)
    , _process(this)
{
    // The name is set before the connections below exist, so the temporary file template and the
    // runnable flag have to be computed by hand at the end of the constructor.
    setname(name);
    if (!uuid.isEmpty())
        _data.insert(DATA_KEY_SCRIPT, uuid);
    connect(&_reports, &AbstractZkCustomItemListModel::countChanged, this, &Script::isEmptyChanged);
    // Code and running state are the two inputs of the runnable flag, so a change of either one
    // recomputes it.
    connect(this, &Script::codeChanged, this, &Script::_updateRunnable);
    connect(this, &Script::isRunningChanged, this, &Script::_updateRunnable);
    connect(this, &PackageOrElement::nameChanged, this, &Script::_updateCodeTempFileName);
    _updateCodeTempFileName();
    _initProcess();
    _updateRunnable();
}

Script::~Script()
{
    // A running child is ended with its script.
    if (_process.state() != QProcess::NotRunning) {
        _stopRequested = true;
        // The connections are cut before the kill. Otherwise waitForFinished() could deliver the
        // finished signal to _onScriptFinished(), which would ask for a new report on a script
        // that is being destroyed.
        disconnect(&_process, nullptr, this, nullptr);
        _process.kill();
        // The wait is limited to 3000 ms, so destroying a script with a running child can block
        // the calling thread for up to three seconds.
        _process.waitForFinished(3000);
    }
    // This comes after the child has been killed, because the runner writes into the folder that
    // is removed here.
    _endRunFiles();
    _reports.deleteAllItems();
}

void Script::setcode(const QString& code)
{
    if (code == _code)
        return;
    _code = code;
    Q_EMIT codeChanged();
}

void Script::_updateRunnable()
{
    // Example: with code "x" and no run the flag is true; when the process starts it turns false,
    // and it turns true again on finish. Empty code keeps it false in both states.
    const bool runnable = !_code.isEmpty() && !_isRunning;
    if (runnable == _isRunnable)
        return;
    _isRunnable = runnable;
    Q_EMIT isRunnableChanged();
}

// The six X characters are the placeholder that QTemporaryFile replaces to get a unique name, so a
// script named Probe gives Probe.XXXXXX here and a different ending on disk.
QString Script::temporaryScriptFileTemplateName() const
{
    return name().isEmpty() ? QStringLiteral("no-name.XXXXXX") : name() + QStringLiteral(".XXXXXX");
}

QString Script::temporaryScriptReportTemplateName(const QDateTime& dateTime) const
{
    const QString stamp = dateTime.toString(TEMPORARY_SCRIPT_REPORT_DATETIME_FORMAT);
    // Both values go into one arg() call, which substitutes them in a single pass. With chained
    // calls, a script name containing "%2" would itself be taken for a placeholder.
    return name().isEmpty() ? stamp + QStringLiteral(".XXXXXX") : QStringLiteral("%1-%2.XXXXXX").arg(name(), stamp);
}

void Script::_updateCodeTempFileName()
{
    // The script name is free text, so it passes through cleanDirName() before it becomes part of
    // a path in the temporary folder.
    _codeTempFile.setFileTemplate(QDir(QDir::tempPath()).filePath(ArbeloUtils::cleanDirName(temporaryScriptFileTemplateName())));
}

// Each process signal is relayed to a signal of Script, and the handlers listen to the relayed
// one. As this runs in the constructor, the handlers are connected first, so a direct listener
// added later to scriptStarted or scriptFinished finds the running flag already updated.
void Script::_initProcess()
{
    connect(&_process, &QProcess::started, this, &Script::scriptStarted);
    connect(&_process, &QProcess::readyReadStandardOutput, this, &Script::scriptReadStandardOutput);
    connect(&_process, &QProcess::readyReadStandardError, this, &Script::scriptReadStandardError);
    connect(&_process, &QProcess::errorOccurred, this, &Script::scriptErrorOccured);
    connect(&_process, &QProcess::finished, this, &Script::scriptFinished);
    connect(this, &Script::scriptStarted, this, &Script::_onScriptStarted);
    connect(this, &Script::scriptReadStandardOutput, this, &Script::_onScriptReadStandardOutput);
    connect(this, &Script::scriptReadStandardError, this, &Script::_onScriptReadStandardError);
    connect(this, &Script::scriptErrorOccured, this, &Script::_onScriptErrorOccured);
    connect(this, &Script::scriptFinished, this, &Script::_onScriptFinished);
}

QString Script::_getOmbPath()
{
    // The lookup runs once per process and its result is kept, an empty one included, so a runner
    // installed while the application is open is found after a restart.
    static const QString path = [] {
        const QString candidate = QCoreApplication::applicationDirPath() + QStringLiteral("/../agents/omb/omb");
        // canonicalFilePath() resolves the ".." and symbolic links, and gives an empty string when
        // the file does not exist. With the application in /opt/app/bin the result is
        // /opt/app/agents/omb/omb, if no links are involved.
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        return canonical;
    }();
    return path;
}

// Builds the real argument list. QProcess passes each element to the child as one argument, so
// paths with spaces need no quotes here, unlike in _getFakeArgs().
QStringList Script::_getOmbPathArgs(const QString& scriptFilePath, const QString& reportFilePath)
{
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    QStringList arguments = {QStringLiteral("--device"), configuration->currentNetworkDevice(), QStringLiteral("--port"),
                             QString::number(configuration->currentPort()), QStringLiteral("--verbose"),
                             QStringLiteral("--script"), scriptFilePath};
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    // A document that has not been saved has no file path; the option is then left out, as an
    // option without its value would upset the parsing of what follows.
    if (document && !document->systemFilePath().isEmpty())
        arguments << QStringLiteral("--system") << document->systemFilePath();
    if (!reportFilePath.isEmpty())
        arguments << QStringLiteral("--report") << reportFilePath;
    return arguments;
}

// Arguments for a command line meant to be shown, not run by this class: the script appears as a
// file named after it, such as Probe.ombscript, instead of the temporary file, and the verbose and
// report options are absent.
QStringList Script::_getFakeArgs(const QString& scriptName)
{
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    QStringList arguments = {
        QStringLiteral("--device"), configuration->currentNetworkDevice(), QStringLiteral("--port"),
        QString::number(configuration->currentPort()), QStringLiteral("--script"),
        ArbeloUtils::ensureIsInQuotes(
            QStringLiteral("%1.%2").arg(ArbeloUtils::cleanDirName(scriptName), OMBSCRIPT_FILE_EXTENSION))};
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (document && !document->systemFilePath().isEmpty())
        arguments << QStringLiteral("--system") << document->systemFilePath();
    return arguments;
}

// Gives an empty string when the runner is not found, so callers can tell that there is no command
// to show.
QString Script::fakeCommandLine()
{
    const QString program = _getOmbPath();
    if (program.isEmpty()) {
        qCritical() << "Cannot determine omb path";
        return {};
    }
    return QStringLiteral("%1 %2").arg(ArbeloUtils::ensureIsInQuotes(program), _getFakeArgs(name()).join(QLatin1Char(' ')));
}

// --- A run --------------------------------------------------------------------------------------

void Script::launch()
{
    if (_code.isEmpty()) {
        qWarning() << "Cannot launch an empty script";
        return;
    }
    Q_ASSERT(!_isRunning);
    // The process state is tested as well as the flag, because _isRunning becomes true when the
    // started signal arrives. Between start() and that signal only the state shows that a run is
    // under way.
    if (_isRunning || _process.state() != QProcess::NotRunning)
        return;
    if (_codeTempFile.isOpen())
        _codeTempFile.close();
    if (!_codeTempFile.open()) {
        qCritical() << "Unable to open temporary file" << _codeTempFile.fileName();
        return;
    }
    _codeTempFile.write(_code.toUtf8());
    // The runner opens this file by its path, so the code has to leave our write buffer before the
    // process starts.
    _codeTempFile.flush();
    _codeTempFile.seek(0);

    // The report file is created and kept by us, with an unpredictable name, in a folder only we
    // can enter; the runner writes into it.
    const QDateTime now = QDateTime::currentDateTime();
    auto folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("ombscript-XXXXXX")));
    QTemporaryFile reportFile(folder->isValid() ? QDir(folder->path()).filePath(ArbeloUtils::cleanDirName(
                                                      temporaryScriptReportTemplateName(now)))
                                                : QString());
    // reportFile is a local object; with automatic removal on, the file would vanish at the end of
    // launch(), while the runner still needs it.
    reportFile.setAutoRemove(false);
    if (!folder->isValid() || !reportFile.open()) {
        qCritical() << "Unable to open temporary file" << reportFile.fileTemplate();
        return;
    }
    reportFile.close();
    // Leftovers of an earlier run go before the two members take their new values. In the opposite
    // order this call would delete the files just created.
    _endRunFiles();
    // QTemporaryDir removes its folder when destroyed, so the member keeps the folder in existence
    // until _endRunFiles().
    _runFolder = std::move(folder);
    _reportTempFilePath = reportFile.fileName();

    const QString program = _getOmbPath();
    const QStringList arguments = _getOmbPathArgs(_codeTempFile.fileName(), _reportTempFilePath);
    qDebug() << "Running omb : " << (QStringList(program) + arguments).join(QLatin1Char(' '));
    // start() returns at once. A failure to start is reported through errorOccurred, and
    // _onScriptErrorOccured() then does the cleaning up.
    _process.start(program, arguments, QIODevice::ReadWrite);
}

// Requests the end of the run without waiting for it; the running flag and the files are dealt
// with when _onScriptFinished() is called.
void Script::stop()
{
    Q_ASSERT(_process.state() != QProcess::NotRunning);
    if (_process.state() == QProcess::NotRunning)
        return;
    // Set before the kill, because QProcess reports a killed child as a crash and
    // _onScriptErrorOccured() must recognise it as wanted.
    _stopRequested = true;
    _process.kill();
}

void Script::_onScriptStarted()
{
    Q_ASSERT(!_isRunning);
    _isRunning = true;
    Q_EMIT isRunningChanged();
}

void Script::_onScriptReadStandardOutput()
{
    // The output is read and dropped, which keeps QProcess from buffering it in memory for the
    // length of the run.
    _process.readAllStandardOutput();
}

void Script::_onScriptReadStandardError()
{
    _process.readAllStandardError();
}

void Script::_onScriptErrorOccured(QProcess::ProcessError)
{
    if (_stopRequested)
        return;
    qWarning() << "An error occurred for script" << name() << _process.errorString();
    // Both conditions together mean a failed start, after which no finished signal follows. A
    // crash during a run arrives here with _isRunning still true, and _onScriptFinished() cleans
    // up instead.
    if (!_isRunning && _process.state() == QProcess::NotRunning) {
        // The runner never started: nothing of this run is kept.
        if (_codeTempFile.isOpen())
            _codeTempFile.remove();
        _endRunFiles();
    }
}

void Script::_onScriptFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // Cleared for the next run, whose errors would otherwise be ignored.
    _stopRequested = false;
    Q_ASSERT(!_reportTempFilePath.isEmpty() && _isRunning);
    _isRunning = false;
    Q_EMIT isRunningChanged();
    if (_codeTempFile.isOpen())
        _codeTempFile.remove();
    QString text;
    QFile reportFile(_reportTempFilePath);
    // If the file cannot be opened, the text stays empty and a report is still requested. The same
    // path is taken by runs that were stopped or crashed.
    if (reportFile.open(QIODevice::ReadOnly | QIODevice::Text))
        text = QString::fromUtf8(reportFile.readAll());
    reportFile.close();
    // The report has been read and closed by now; this call deletes it together with its folder.
    _endRunFiles();
    SystemDocumentHandler::instance()->createScriptReport(this, QDateTime::currentDateTime(), text);
    qDebug() << "Script" << name() << "ended with code" << exitCode
             << (exitStatus == QProcess::NormalExit ? "NormalExit" : "CrashExit");
}

// Can be called repeatedly: removing a file that is gone merely fails, and resetting an empty
// pointer does nothing.
void Script::_endRunFiles()
{
    if (!_reportTempFilePath.isEmpty())
        QFile::remove(_reportTempFilePath);
    _runFolder.reset(); // removes the folder and whatever the runner left in it
}

// --- Reports ------------------------------------------------------------------------------------

void Script::addScriptReport(ScriptReport* report)
{
    Q_ASSERT(report);
    if (!report)
        return;
    // The report gets its owner before it enters the list, so whoever reacts to the new row can
    // already reach the script.
    report->setParentPackageOrScript(this);
    _reports.appendRow(report);
    Q_EMIT scriptReportAdded(report);
}

void Script::addScriptReports(const QList<ScriptReport*>& reports)
{
    // Entries must not be null; they are used right after the assertion, which does nothing in
    // release builds.
    for (ScriptReport* report : reports) {
        Q_ASSERT(report);
        report->setParentPackageOrScript(this);
        Q_EMIT scriptReportAdded(report);
    }
    _reports.appendRows(reports);
}

bool Script::removeScriptReport(ScriptReport* report, bool deleteIt)
{
    if (!report)
        return false;
    // The report leaves the list and is announced while it still exists, so listeners can read it.
    // With deleteIt false it is the caller who has to look after it from then on.
    _reports.remove(report);
    Q_EMIT scriptReportRemoved(report);
    if (deleteIt)
        delete report;
    return true;
}

// --- Example code, JSON and sameness ------------------------------------------------------------

QString Script::generateExampleCode(const QString& scriptName)
{
    static const QString templateCode = QStringLiteral(
        "//\n"
        "// SCRIPT_NAME\n"
        "//\n"
        "// created on CURRENT_DATE\n"
        "//\n"
        "\n"
        "// The script language documentation is available at\n"
        "// https://docs.ruvidevi.invalid/ombscript\n"
        "\n"
        "\"My sample block\" {\n"
        "    // -> \"manual entry in the execution report\"\n"
        "\n"
        "    // Input allocation\n"
        "    // MyAgent.my_input = 12\n"
        "\n"
        "    // Output verification\n"
        "    // assert MyAgent.my_output >= 5.43\n"
        "\n"
        "    // Service call\n"
        "    // MyAgent.my_service (\"arg1\", 12.34)\n"
        "\n"
        "    // Reply verification\n"
        "    // assert my_reply from CallerAgent with arg2 = 34.56 and arg3 = \"this value\"\n"
        "}\n"
        "\n");
    QString code = templateCode;
    code.replace(QStringLiteral("SCRIPT_NAME"), scriptName);
    // Here "MM" is the month, unlike in the report stamp, so the date reads year, month, day.
    code.replace(QStringLiteral("CURRENT_DATE"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    return code;
}

QJsonObject Script::exportToJsonObject() const
{
    QJsonObject json = PackageOrScriptOrReport::exportToJsonObject();
    json.insert(JSON_KEY_CODE, _code);
    // The key is left out when there are no reports, which initFromJsonObject() accepts without an
    // error.
    if (!_reports.isEmpty()) {
        QJsonArray reports;
        for (ScriptReport* report : _reports.toList()) {
            if (report)
                reports.append(report->exportToJsonObject());
        }
        json.insert(JSON_KEY_REPORTS, reports);
    }
    return json;
}

void Script::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path)
{
    PackageOrScriptOrReport::initFromJsonObject(json, errors, path);
    QString code;
    if (json.contains(JSON_KEY_CODE)) {
        const QJsonValue value = json.value(JSON_KEY_CODE);
        if (value.isString())
            code = value.toString();
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 must be a string").arg(path, JSON_KEY_CODE));
    }
    // Missing or non-string code ends up as an empty string, so loading replaces the old code in
    // those cases too.
    setcode(code);
    if (!json.contains(JSON_KEY_REPORTS))
        return;
    const QString reportsPath = errors ? JsonPath::key(path, JSON_KEY_REPORTS) : QString();
    const QJsonValue value = json.value(JSON_KEY_REPORTS);
    if (!value.isArray()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_ARRAY).arg(reportsPath));
        return;
    }
    const QJsonArray array = value.toArray();
    QList<ScriptReport*> reports;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString elementPath = errors ? JsonPath::index(reportsPath, i) : QString();
        if (!array.at(i).isObject()) {
            if (errors)
                JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_OBJECT).arg(elementPath));
            // A bad element is skipped and the rest still load: an object, a number and another
            // object give two reports and one error, if errors are collected.
            continue;
        }
        // Name, date and text start empty and the JSON fills them in; the script's own uuid is
        // passed from the start.
        auto* report = new ScriptReport(uuid(), QString(), QDateTime(), QString(), nullptr);
        report->initFromJsonObject(array.at(i).toObject(), errors, elementPath);
        reports.append(report);
    }
    if (!reports.isEmpty())
        addScriptReports(reports);
}

QPair<QString, QString> Script::getPackageAndScriptFromJsonObject(const QJsonObject& json)
{
    const QJsonValue name = json.value(JSON_KEY_NAME);
    const QJsonValue package = json.value(JSON_KEY_PACKAGE);
    // A missing or non-string value gives an empty half of the pair, so callers must expect either
    // part to be empty.
    return {package.isString() ? cleanPackage(package.toString()) : QString(),
            name.isString() ? ArbeloUtils::cleanPackageOrClassName(name.toString()) : QString()};
}

bool Script::areSame(Script* a, Script* b)
{
    Q_ASSERT(a && b);
    // Package, uuid and reports play no part in the comparison: two scripts in different packages
    // count as the same if name and code agree.
    return a == b || (a->name() == b->name() && a->code() == b->code());
}

bool Script::areSame(Script* script, const QJsonObject& json)
{
    Q_ASSERT(script);
    // The JSON name is cleaned first, so a raw name that differs just by characters the cleaning
    // changes can still match.
    return script->name() == ArbeloUtils::cleanPackageOrClassName(json.value(JSON_KEY_NAME).toString())
           && haveSameCode(script, json);
}

bool Script::haveSameCode(Script* script, const QJsonObject& json)
{
    Q_ASSERT(script);
    // toString() gives an empty string for a missing or non-string value, which therefore equals
    // the code of an empty script.
    return script->code() == json.value(JSON_KEY_CODE).toString();
}
