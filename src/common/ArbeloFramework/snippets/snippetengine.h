#pragma once

#include <QDateTime>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlError>
#include <QStringList>

#include "base/ZkCustomItemListModel.h"
#include "base/ZkSortFilterProxyModel.h"
#include "logs/logstream/log.h"
#include "snippets/customjsengine.h"

class Snippet;
class SystemViewToolInstance;

// One line of a snippet's log: a console line or a problem of the code, with its script line.
class SnippetEngineLog : public AbstractLog
{
    Q_OBJECT
    Q_PROPERTY(SnippetEngineLogType::Value type READ type CONSTANT)
    Q_PROPERTY(int lineNumber READ lineNumber CONSTANT)

public:
    SnippetEngineLog(const QDateTime& dateTime, SnippetEngineLogType::Value type, const QString& message,
                     int lineNumber, const QStringList& stackTrace, QObject* parent = nullptr);

    SnippetEngineLogType::Value type() const { return _type; }
    int lineNumber() const { return _lineNumber; }
    int typeAsInt() const override { return _type; }
    QString typeAsString() const override;

    // "[line N] message" (no prefix without a line), then the stack lines, one per line.
    static QString contentOf(SnippetEngineLogType::Value type, const QString& message, int lineNumber,
                             const QStringList& stackTrace);

private:
    const SnippetEngineLogType::Value _type;
    const int _lineNumber;
};

// Runs one snippet for one snippet tool instance: whenever the instance, the snippet or its code
// changes, the previous engine (and its timers) and log go, and the code runs in a fresh engine.
// Keeps the newest 250 log lines. Before each evaluation the IOs of the tool instance are released
// (their isInRunningInstance cleared), so that the new run claims again the IOs it creates and
// keeps their links. An evaluation asked for while the code runs (inside an evaluation, a call, or
// the written signal of one of the instance's IOs) happens once it has returned; asked for after
// it has returned, at once.
// GUI thread only.
class SnippetEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* logs READ logsModel CONSTANT)

public:
    static constexpr int MAX_LOGS = 250;

    explicit SnippetEngine(QObject* parent = nullptr);
    ~SnippetEngine() override;

    SystemViewToolInstance* instance() const { return _instance; }
    void setinstance(SystemViewToolInstance* instance);
    Snippet* snippet() const { return _snippet; }
    void setsnippet(Snippet* snippet);

    AbstractZkCustomItemListModel* logsModel() { return &_logs; }
    QList<SnippetEngineLog*> logs() const { return _logs.toList(); }
    CustomJSEngine* currentEngine() const { return _engine; }

    Q_INVOKABLE void evaluate() { _evaluate(); }
    void _addLog(SnippetEngineLog* log);

public Q_SLOTS:
    void clearLogs();

Q_SIGNALS:
    void instanceChanged();
    void snippetChanged();
    void evaluationStarted();
    void evaluationFinished(bool succeeded);
    void logsUpdated();

private Q_SLOTS:
    void _oninstanceDestroyed(QObject*);
    void _onsnippetDestroyed(QObject*);
    void _evaluate();
    void _onConsoleOutput(int lineNumber, SnippetEngineLogType::Value logType, QString message);
    void _onJavascriptOutput(int lineNumber, QJSValue::ErrorType errorType, QString message, QStringList stackTrace);
    void _onEngineWarnings(const QList<QQmlError>& warnings);

private:
    void _clear();
    void _releaseInstanceIOs();
    // Whether code of the current engine may be running now, so that the engine may not go.
    bool _codeOnTheStack() const;

    SystemViewToolInstance* _instance = nullptr;
    Snippet* _snippet = nullptr;
    CustomJSEngine* _engine = nullptr;
    ZkCustomItemListModel<SnippetEngineLog> _logs;
    int _running = 0;
    bool _evaluationDeferred = false;
};

// The snippets of a list of library items: built-in ones first, each group by name ignoring case.
class QmlSortFilterSnippets : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    using ZkSortFilterProxyModel::ZkSortFilterProxyModel;

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const override;
};
