#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <memory>

#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "document/jsondocumenterror.h"
#include "document/system/packageorelement.h"
#include "enums/ZkAbstractQmlEnumClass.h"

class QTemporaryDir;
class Script;
class ScriptPackage;

// Kind of a node of the script tree.
class PackageScriptType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        PACKAGE = 0,
        SCRIPT = 1,
        REPORT = 2,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(PackageScriptType)

public Q_SLOTS:
    static QList<PackageScriptType::Value> allValues() { return zkQmlEnumAllValues<PackageScriptType>(); }
};

// A node of the script tree: a script package, a script or the report of a run. Its parent is its
// QObject parent (the owner). A package or script below a named package P has the package path
// P's fully qualified name; a report has the package path of its script.
class PackageOrScriptOrReport : public PackageOrElement
{
    Q_OBJECT
    Q_PROPERTY(PackageScriptType::Value type READ type CONSTANT)

public:
    static const QString JSON_KEY_UUID;
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_PACKAGE;
    static const QString JSON_KEY_IS_PACKAGE;

    PackageOrScriptOrReport(const QString& uuid, PackageScriptType::Value type, QObject* parent);

    PackageScriptType::Value type() const { return _type; }
    bool isScript() const { return _type == PackageScriptType::SCRIPT; }
    bool isReport() const { return _type == PackageScriptType::REPORT; }
    PackageOrScriptOrReport* parentPackageOrScript() const;
    ScriptPackage* parentPackage() const;
    Script* parentScript() const;
    void setParentPackageOrScript(PackageOrScriptOrReport* parent);

    static QString cleanReportName(const QString& name);
    static QString _buildFullyQualifiedName(const QString& prefix, const QString& name);

    virtual QJsonObject exportToJsonObject() const;
    virtual void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path);

Q_SIGNALS:
    void parentPackageOrScriptChanged();
    void willBeDestroyed();

protected Q_SLOTS:
    void _onParentFullyQualifiedNameChanged();
    void _updateFullyQualifiedName();

private:
    const PackageScriptType::Value _type;
};

// A package of the script tree: sub-packages and scripts in the order they were added.
class ScriptPackage : public PackageOrScriptOrReport
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* packagesAndScripts READ packagesAndScripts CONSTANT)
    ARBELO_QML_READONLY_PROPERTY(QString, description)

public:
    static const QString JSON_KEY_DESCRIPTION;
    static const QString FALLBACK_NAME;

    ScriptPackage(const QString& uuid, const QString& name, QObject* parent);
    ~ScriptPackage() override;

    AbstractZkCustomItemListModel* packagesAndScripts() { return &_packagesAndScripts; }
    const ZkCustomItemListModel<PackageOrScriptOrReport>& children() const { return _packagesAndScripts; }

    void addPackageOrScript(PackageOrScriptOrReport* child);
    bool removePackageOrScript(PackageOrScriptOrReport* child, bool deleteIt);
    void clear();
    bool isEmpty() const { return _packagesAndScripts.isEmpty(); }

    ScriptPackage* getPackageWithName(const QString& name) const;
    Script* getScriptWithName(const QString& name) const;
    bool isScriptNameAlreadyUsed(const QString& name) const;
    bool isPackageNameAlreadyUsed(const QString& name) const;

    QJsonObject exportToJsonObject() const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;

Q_SIGNALS:
    void packageOrScriptAdded(PackageOrScriptOrReport* packageOrScript);
    void packageOrScriptRemoved(PackageOrScriptOrReport* packageOrScript);

private:
    ZkCustomItemListModel<PackageOrScriptOrReport> _packagesAndScripts;
};

// The report of one run of a script: when the run ended, the runner's text, and whether it passed
// (the third line from the end, counting the empty part after a final newline, says "script ok").
class ScriptReport : public PackageOrScriptOrReport
{
    Q_OBJECT
    ZK_QML_READONLY_PROPERTY(QDateTime, dateTime)
    ZK_QML_READONLY_PROPERTY(QString, report)

Q_SIGNALS:
    // Never emitted: the script uuid is fixed at construction.
    void scriptUuidChanged();

private:
    ZK_QML_READONLY_PROPERTY(bool, reportIsOk)

public:
    static const QString JSON_KEY_DATETIME;
    static const QString JSON_KEY_REPORT;
    static const QString FALLBACK_NAME;

    ScriptReport(const QString& scriptUuid, const QString& uuid, const QDateTime& dateTime, const QString& report,
                 QObject* parent);

    QString scriptUuid() const { return _scriptUuid; }
    // Appends text to the report (reportChanged when it changed).
    void appendToReport(const QString& data);

    QJsonObject exportToJsonObject() const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;

public Q_SLOTS:
    QString dateTimeFormat() const;

private Q_SLOTS:
    void _reportChanged();

protected:
    QString _cleanName(const QString& name) const override;

private:
    const QString _scriptUuid;
};

// A script of the library: its code in the language of the outside script runner, and the reports
// of its runs (children of the script, oldest first). launch() writes the code to a temporary file
// and starts the runner on it; when the runner ends, the text it wrote into the report file becomes
// a new report through the document handler.
class Script : public PackageOrScriptOrReport
{
    Q_OBJECT
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(QJsonObject data READ data CONSTANT)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool isRunnable READ isRunnable NOTIFY isRunnableChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* reports READ reports CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    static const QString FALLBACK_NAME;
    static const QString JSON_KEY_CODE;
    static const QString JSON_KEY_REPORTS;
    static const QString DATA_KEY_SCRIPT;
    static const QString OMBSCRIPT_FILE_EXTENSION;
    static const QString TEMPORARY_SCRIPT_REPORT_DATETIME_FORMAT;

    Script(const QString& uuid, const QString& name, const QString& code, QObject* parent);
    ~Script() override;

    QString code() const { return _code; }
    void setcode(const QString& code);
    QJsonObject data() const { return _data; }
    bool isRunning() const { return _isRunning; }
    bool isRunnable() const { return _isRunnable; }
    AbstractZkCustomItemListModel* reports() { return &_reports; }
    QList<ScriptReport*> reportsList() const { return _reports.toList(); }
    bool isEmpty() const { return _reports.isEmpty(); }

    void launch();
    void stop();

    void addScriptReport(ScriptReport* report);
    void addScriptReports(const QList<ScriptReport*>& reports);
    bool removeScriptReport(ScriptReport* report, bool deleteIt);

    QString temporaryScriptFileTemplateName() const;
    QString temporaryScriptReportTemplateName(const QDateTime& dateTime) const;
    // Path of the report file of the current or last run (empty before the first launch).
    QString reportFilePath() const { return _reportTempFilePath; }

    static QString _getOmbPath();
    static QStringList _getOmbPathArgs(const QString& scriptFilePath, const QString& reportFilePath);
    static QStringList _getFakeArgs(const QString& scriptName);
    static QString generateExampleCode(const QString& scriptName);
    static QPair<QString, QString> getPackageAndScriptFromJsonObject(const QJsonObject& json);
    static bool areSame(Script* a, Script* b);
    static bool areSame(Script* script, const QJsonObject& json);
    static bool haveSameCode(Script* script, const QJsonObject& json);

    QJsonObject exportToJsonObject() const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;

public Q_SLOTS:
    QString fakeCommandLine();

Q_SIGNALS:
    void codeChanged();
    void isRunningChanged();
    void isRunnableChanged();
    void isEmptyChanged();
    void scriptReportAdded(ScriptReport* report);
    void scriptReportRemoved(ScriptReport* report);
    void scriptStarted();
    void scriptReadStandardOutput();
    void scriptReadStandardError();
    void scriptErrorOccured(QProcess::ProcessError error);
    void scriptFinished(int exitCode, QProcess::ExitStatus exitStatus);

private Q_SLOTS:
    void _onScriptStarted();
    void _onScriptReadStandardOutput();
    void _onScriptReadStandardError();
    void _onScriptErrorOccured(QProcess::ProcessError error);
    void _onScriptFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void _updateRunnable();
    void _updateCodeTempFileName();

private:
    void _initProcess();
    void _endRunFiles();

    QString _code;
    QJsonObject _data;
    bool _isRunning = false;
    bool _isRunnable = false;
    bool _stopRequested = false;
    ZkCustomItemListModel<ScriptReport> _reports;
    QProcess _process;
    QTemporaryFile _codeTempFile;
    // The private folder of the current run, holding the report file the runner writes.
    std::unique_ptr<QTemporaryDir> _runFolder;
    QString _reportTempFilePath;
};
