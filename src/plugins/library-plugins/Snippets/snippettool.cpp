/*
 * Runs a snippet from the document's library as a tool instance of a system view, and paints that
 * instance. Loading data picks the document and the snippet, then one central step hands both
 * snippet and instance to the engine, or withholds the instance when scripts are not allowed. A
 * permission change on the document leads back to that same step through an event filter. The end
 * of an evaluation returns here to record the result, drop stale IOs and tell the views. The
 * plugin at the end creates the controllers and registers the types with QML.
 */
#include "snippettool.h"

#include <QDynamicPropertyChangeEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtQml>

#include <utility>

#include "document/scriptpermission.h"
#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "document/system/systemviewthemepalette.h"

// --- SnippetToolController ------------------------------------------------------------------------

SnippetToolController::SnippetToolController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
    , _runner(new SnippetEngine(this))
{
    setinstanceSize(300, 180);
    setinstanceMinimumSize(200, 110);
    connect(_runner, &SnippetEngine::evaluationFinished, this, &SnippetToolController::_onEvaluationFinished);
    // A port's position is computed from its row in these models, so inserting, removing and
    // moving rows all make painted positions stale.
    connect(inputsModel(), &QAbstractItemModel::rowsInserted, this, &SnippetToolController::iosChanged);
    connect(inputsModel(), &QAbstractItemModel::rowsRemoved, this, &SnippetToolController::iosChanged);
    connect(outputsModel(), &QAbstractItemModel::rowsInserted, this, &SnippetToolController::iosChanged);
    connect(outputsModel(), &QAbstractItemModel::rowsRemoved, this, &SnippetToolController::iosChanged);
    connect(outputsModel(), &QAbstractItemModel::rowsMoved, this, &SnippetToolController::iosChanged);
    connect(inputsModel(), &QAbstractItemModel::rowsMoved, this, &SnippetToolController::iosChanged);
}

SnippetToolController::~SnippetToolController()
{
    // The code stops with its engine before the IOs it holds go with the controller.
    delete _runner;
    _runner = nullptr;
}

// True while the engine holds both an instance and a snippet, which is the state _apply() sets up.
// It says nothing about whether the last evaluation succeeded; that is kept in _succeeded.
bool SnippetToolController::isRunning() const
{
    return _runner && _runner->instance() && _runner->snippet();
}

QString SnippetToolController::refusedText()
{
    return tr("The snippet does not run: the scripts of this document have not been allowed to run");
}

// First setup and later updates take the same path. The document has to be set before _apply(),
// which asks for that document's permission. An empty uuid clears the snippet silently, an unknown
// one clears it with a warning.
void SnippetToolController::updateFromData(const QJsonObject& data, bool settingUp)
{
    Q_UNUSED(settingUp)
    // While a document is read the handler's library is that document's.
    Library* library = SystemDocumentHandler::instance()->library();
    _setDocument(library ? qobject_cast<SystemDocument*>(library->parent()) : nullptr);
    const QString uuid = data.value(Snippet::DATA_KEY_SNIPPET).toString();
    Snippet* found = library && !uuid.isEmpty() ? library->getSnippet(uuid) : nullptr;
    if (!found && !uuid.isEmpty())
        qWarning() << "Snippet" << uuid << "does not exist";
    _setSnippet(found);
    _apply();
}

// Only swaps the pointer and its connections; the engine keeps its old snippet until the caller
// runs _apply().
void SnippetToolController::_setSnippet(Snippet* snippet)
{
    if (snippet == _snippet)
        return;
    // Without this, renaming the previous snippet would still emit snippetChanged() for this tool.
    for (const auto& connection : std::as_const(_snippetConnections))
        disconnect(connection);
    _snippetConnections.clear();
    _snippet = snippet;
    if (snippet) {
        // Made before the runner watches the code: the mark is set when its evaluation ends.
        _snippetConnections << connect(snippet, &Snippet::codeChanged, this,
                                       [this] { _removeUnclaimedAfterEvaluation = isRunning(); })
                            << connect(snippet, &Snippet::nameChanged, this, &SnippetToolController::snippetChanged)
                            << connect(snippet, &QObject::destroyed, this, [this] {
                                   // The code of a snippet that is gone stops.
                                   _snippetConnections.clear();
                                   _apply();
                                   Q_EMIT snippetChanged();
                               });
    }
    Q_EMIT snippetChanged();
}

// Keeps the event filter on one document at a time, so a permission change in a former document no
// longer reaches this controller.
void SnippetToolController::_setDocument(SystemDocument* document)
{
    if (document == _document)
        return;
    if (_document)
        _document->removeEventFilter(this);
    _document = document;
    if (document)
        document->installEventFilter(this);
}

// The permission is a dynamic property of the document, and Qt reports changes to those by event,
// not by signal. The event is only observed: the base class still decides whether it is filtered
// out.
bool SnippetToolController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _document && event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == ScriptPermission::PROPERTY) {
        // Applied once the code that changed the permission has returned.
        QMetaObject::invokeMethod(this, &SnippetToolController::_apply, Qt::QueuedConnection);
    }
    return SystemViewToolInstanceController::eventFilter(watched, event);
}

void SnippetToolController::_apply()
{
    // Taken before the engine is touched, because isRunning() is read from the engine and would
    // already give the new state below.
    const bool wasRunning = isRunning();
    Snippet* snippet = _snippet;
    if (snippet && ScriptPermission::isAllowed(_document)) {
        // The instance comes last: one evaluation, once both are there.
        _runner->setsnippet(snippet);
        _runner->setinstance(instance());
    } else {
        // The engine, its timers and its log go; the IOs stay.
        _runner->setinstance(nullptr);
        // Set after the instance is gone, so a refused snippet is never paired with an instance
        // here.
        _runner->setsnippet(snippet);
        _succeeded = false;
        // Queues one message however often this runs before the event loop turns: the first call
        // gets false from the exchange and queues, a second gets true and skips.
        if (snippet && !std::exchange(_refusalToTell, true))
            QMetaObject::invokeMethod(this, &SnippetToolController::_tellRefusal, Qt::QueuedConnection);
    }
    if (wasRunning != isRunning())
        Q_EMIT runningChanged();
}

void SnippetToolController::_tellRefusal()
{
    // Cleared before the early return, so that a later refusal can be queued again.
    _refusalToTell = false;
    Snippet* snippet = _snippet;
    // The call was queued, so the state may have changed since: the snippet may be gone or the
    // permission granted. A log that already has entries is left as it is.
    if (!snippet || isRunning() || ScriptPermission::isAllowed(_document) || !_runner->logs().isEmpty())
        return;
    qWarning().noquote() << QStringLiteral("Refused to run the snippet '%1':").arg(snippet->name())
                         << "the scripts of this document have not been allowed to run";
    _runner->_addLog(new SnippetEngineLog(QDateTime::currentDateTime(), SnippetEngineLogType::CONSOLE_WARN,
                                          refusedText(), -1, {}));
}

void SnippetToolController::_onEvaluationFinished(bool succeeded)
{
    // Stored before the signals go out, so that their receivers read the new result.
    _succeeded = succeeded;
    // Set only by a code change while running. Evaluations without such a change, like the first
    // after loading, leave unclaimed IOs in place.
    if (_removeUnclaimedAfterEvaluation) {
        _removeUnclaimedAfterEvaluation = false;
        _removeUnclaimedIOs();
    }
    Q_EMIT runningChanged();
    // Claimed IOs may have changed type without changing place.
    Q_EMIT iosChanged();
}

// Call only after an evaluation, when the code has claimed its IOs. If an edit renames input "a"
// to "b", "a" is no longer claimed: it goes if it has no links and stays if one remains. The loop
// walks a joined copy of the lists, so deleting does not disturb it.
void SnippetToolController::_removeUnclaimedIOs()
{
    // A link still on an IO keeps it (the document handler deletes the links of the instance
    // before it changes the code, and recreates those whose IOs remain).
    for (SystemViewIO* io : inputs() + outputs()) {
        if (io && !io->isInRunningInstance() && !io->hasLinks())
            deleteIO(io);
    }
}

// Creates a placeholder of unknown type while no code runs. During a run the code determines the
// IOs, so a missing name gives null.
SystemViewIO* SnippetToolController::fallbackMissingInput(const QString& name)
{
    if (name.isEmpty() || isRunning())
        return nullptr;
    return createInput(name, IOValueType::UNKNOWN);
}

SystemViewIO* SnippetToolController::fallbackMissingOutput(const QString& name)
{
    if (name.isEmpty() || isRunning())
        return nullptr;
    return createOutput(name, IOValueType::UNKNOWN);
}

// Gives the middle of the IO's row, at the left edge for inputs and the right edge for outputs, in
// the instance's own coordinates. The third input, row 2, lies at x 0 and HEADER_HEIGHT + 2.5 *
// ROW_HEIGHT. An IO missing from its list (index -1) is placed on row 0, and anything that is not
// a SystemViewIO at the origin.
QPointF SnippetToolController::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    auto* viewIO = qobject_cast<SystemViewIO*>(io);
    if (!viewIO)
        return {};
    const bool input = viewIO->isInput();
    const qsizetype row = (input ? inputs() : outputs()).indexOf(viewIO);
    return {input ? 0.0 : instanceWidth(), HEADER_HEIGHT + ROW_HEIGHT * (double(std::max<qsizetype>(row, 0)) + 0.5)};
}

void SnippetToolController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double w = instanceWidth();
    const double h = instanceHeight();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.toolBodyColor());
    painter.drawRoundedRect(QRectF(0, 0, w, h), 8, 8);
    QFont font(QStringLiteral("Asap Condensed"));
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(palette.textColor());
    const QString title = _snippet ? _snippet->name() : tr("Missing snippet");
    const QRectF box(12, 0, w - 24, HEADER_HEIGHT);
    // Measured for the device being painted on, so the elision fits its resolution. The clamp
    // covers instances narrower than the 24 units of margin.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font, painter.device()).elidedText(title, Qt::ElideRight, std::max(0.0, box.width())));
    const QList<SystemViewIO*> ins = inputs();
    const QList<SystemViewIO*> outs = outputs();
    for (const bool input : {true, false}) {
        const QList<SystemViewIO*>& side = input ? ins : outs;
        const qsizetype other = input ? outs.size() : ins.size();
        for (qsizetype k = 0; k < side.size(); ++k) {
            SystemViewIO* io = side.at(k);
            const QPointF port = getPaintPositionOfTriggerOrIO(io);
            // A label gets half the width only where the opposite side has a port on the same row.
            // With three inputs and one output at width 300, the first input's label gets 150 and
            // the other two 300.
            SystemViewBaseInstance::paintIOLabel(painter, palette, io, port, k < other ? w / 2 : w, false, 0);
            SystemViewBaseInstance::paintIO(painter, palette, io, port, 1);
        }
    }
    painter.restore();
}

// --- SnippetToolPlugin ----------------------------------------------------------------------------

SnippetToolPlugin::SnippetToolPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    setname(tr("Snippet"));
    setisInToolbar(false);
    // "Open in library" shows the snippet in the snippets view.
    setcanOpenLibrary(true);
    setsystemViewItemUrl(QUrl(QStringLiteral("qrc:/qml/Snippets/SnippetToolItem.qml")));
    // QML can name these types and read their properties, but creating one there fails with the
    // given text; the objects come from C++.
    qmlRegisterUncreatableType<SnippetToolController>("Snippets", 1, 0, "SnippetToolController",
                                                      QStringLiteral("Internal class"));
    qmlRegisterUncreatableType<SnippetEngine>("Snippets", 1, 0, "SnippetEngine", QStringLiteral("Internal class"));
}

QString SnippetToolPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::SNIPPET;
}

SystemViewToolInstanceController* SnippetToolPlugin::_createController(SystemViewToolInstance* instance)
{
    // Checked in debug builds only, so passing a non-null instance remains the caller's duty.
    Q_ASSERT(instance);
    return new SnippetToolController(instance);
}
