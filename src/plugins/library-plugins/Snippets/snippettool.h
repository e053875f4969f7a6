// The snippet tool: a tool instance of a system view that runs one snippet of the library, the one
// whose uuid its data holds under "snippet". Its IOs are those the snippet's code creates.
#pragma once

#include <QPointer>

#include "document/system/systemviewbaseinstancecontroller.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "snippets/snippetengine.h"

class Snippet;
class SystemDocument;

// One snippet tool instance: its runner (one `SnippetEngine` per instance) evaluates the snippet
// for the instance, which creates and claims the instance's IOs, and evaluates it again at every
// change of its code; the log of the runner is the instance's. After a change of the code the IOs
// that the new code no longer creates go (with their links: the document handler recreates those
// whose IOs remain). The snippet runs only while the document's scripts are allowed
// (ScriptPermission, the rule of the script tool too): a refused run leaves one log line, and the
// IOs that the document's links name are kept, typed by the first allowed run.
class SnippetToolController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(Snippet* snippet READ snippet NOTIFY snippetChanged)
    Q_PROPERTY(SnippetEngine* runner READ runner CONSTANT)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY runningChanged)
    Q_PROPERTY(int ioRows READ ioRows NOTIFY iosChanged)

public:
    explicit SnippetToolController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~SnippetToolController() override;

    Snippet* snippet() const { return _snippet; }
    SnippetEngine* runner() const { return _runner; }
    // Whether the runner runs the snippet for the instance (a snippet found, scripts allowed).
    bool isRunning() const;
    // Whether the last evaluation ended without an error.
    bool succeeded() const { return _succeeded; }
    // The rows of IOs under the title: the longer of the two sides.
    int ioRows() const { return int(std::max(inputs().size(), outputs().size())); }

    void updateFromData(const QJsonObject& data, bool settingUp) override;
    // An IO that a link of the document names and that no run created yet: made under that name,
    // untyped until the snippet claims it.
    SystemViewIO* fallbackMissingInput(const QString& name) override;
    SystemViewIO* fallbackMissingOutput(const QString& name) override;

    // Its own look: the title row, then one row of 22 per IO (inputs on the left edge, outputs on
    // the right), the log below them in the item.
    static constexpr double HEADER_HEIGHT = 30;
    static constexpr double ROW_HEIGHT = 22;
    bool hasCustomPaint() const override { return true; }
    QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const override;
    bool isPaintedIOCollapsed(SystemViewIO*) const override { return false; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

    // The text of the log line of a refused run.
    static QString refusedText();

Q_SIGNALS:
    void snippetChanged();
    void runningChanged();
    // The IOs were made, claimed, retyped or removed.
    void iosChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _setSnippet(Snippet* snippet);
    void _setDocument(SystemDocument* document);
    // Gives the runner the instance and the snippet when they may run, takes them back otherwise.
    void _apply();
    // Says that the snippet does not run, when that still holds once the code that read or changed
    // the document has returned (a document being read is allowed to run its scripts only once read).
    void _tellRefusal();
    void _onEvaluationFinished(bool succeeded);
    void _removeUnclaimedIOs();

    SnippetEngine* _runner = nullptr;
    QPointer<Snippet> _snippet;
    QPointer<SystemDocument> _document;
    QList<QMetaObject::Connection> _snippetConnections;
    bool _removeUnclaimedAfterEvaluation = false;
    bool _succeeded = false;
    bool _refusalToTell = false;
};

// The snippet tool's plug-in (the root object of its plug-in file is SnippetToolFilePlugin): no
// toolbar entry (a snippet dropped from the library makes an instance), its item shows the
// snippet's name and log, and a selected instance opens its snippet in the library.
class SnippetToolPlugin : public ArbeloSystemViewToolPlugin
{
    Q_OBJECT

public:
    explicit SnippetToolPlugin(QObject* parent = nullptr);

    QString uuid() const override;

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override;
};
