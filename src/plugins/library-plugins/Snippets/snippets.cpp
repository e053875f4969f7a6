/*
 * Keeps one window's current snippet in step with the document. Opening, creating or duplicating
 * looks a snippet up by uuid in the document's library and ends in setcurrentSnippet, which swaps
 * the signal connections and announces the change to the editor. Renames, saves and deletions are
 * refused for predefined snippets before they reach SystemDocumentHandler. The modified flag is
 * shared with the editor window, which raises it, while a save lowers it here. The smaller classes
 * wrap a snippet's uuid as drag data and carry the controller into the header's QML.
 */
#include "snippets.h"

#include <QFile>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>

#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "dragndrop/dragndroputils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "ui/qwidgets/syntax/syntaxhighlighting.h"

namespace {

// Without a document a debug build stops at the assertion; a release build returns null, which the
// callers treat like an unknown uuid.
Library* openLibrary()
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    Q_ASSERT(document);
    return document ? document->library() : nullptr;
}

} // namespace

// --- Controller -------------------------------------------------------------------------------

Snippets::Snippets(bool isPrimaryWindow, bool leftPanelVisible, QObject* parent)
    : BaseArbeloLibraryController(isPrimaryWindow, leftPanelVisible, parent)
{
}

Snippets::~Snippets()
{
    setcurrentSnippet(nullptr);
}

void Snippets::registerQmlTypesAndSyntax()
{
    const char* uri = "Snippets";
    qmlRegisterUncreatableType<Snippets>(uri, 1, 0, "Snippets", QStringLiteral("Internal class"));
    qmlRegisterType<SnippetsRootItem>(uri, 1, 0, "SnippetsRootItem");
    qmlRegisterType<SnippetMimeDataItem>(uri, 1, 0, "SnippetMimeDataItem");

    QFile file(QStringLiteral(":/org.kde.syntax-highlighting/syntax-addons/arbelo-snippet.xml"));
    QString error;
    const SyntaxHighlighting::Definition definition =
        file.open(QIODevice::ReadOnly) ? SyntaxHighlighting::Definition::fromXml(file.readAll(), file.fileName(), &error)
                                       : SyntaxHighlighting::Definition();
    if (definition.isValid())
        SyntaxHighlighting::Repository::instance()->addDefinition(definition);
    else
        qWarning() << "The snippet code's syntax definition could not be read:" << error;
}

bool Snippets::canOpen(QObject* object, const QVariantList&)
{
    auto* instance = qobject_cast<SystemViewToolInstance*>(object);
    return instance && instance->toolUuid() == ReservedAgentAndToolFamilies::SNIPPET;
}

// The modified flag is not touched here: the editor window resets it when currentSnippetChanged
// makes it load the new code.
void Snippets::setcurrentSnippet(Snippet* snippet)
{
    if (_currentSnippet == snippet)
        return;
    // Kept as handles because one of them leads to a lambda, which cannot be named in a
    // disconnect. Left in place, the old snippet would go on driving this window.
    for (const QMetaObject::Connection& connection : std::as_const(_snippetConnections))
        disconnect(connection);
    _snippetConnections.clear();
    _currentSnippet = snippet;
    if (snippet) {
        _snippetConnections << connect(snippet, &QObject::destroyed, this, &Snippets::_onCurrentSnippetDestroyed)
                            << connect(snippet, &Snippet::nameChanged, this, &Snippets::_updateWindowTitle)
                            << connect(snippet, &Snippet::codeChanged, this, &Snippets::currentSnippetCodeChanged);
        // A snippet taken out of the library (its creation undone) may outlive it in the history:
        // it is gone for this window all the same.
        SystemDocument* document = SystemDocumentHandler::instance()->document();
        if (document && !snippet->isPredefined()) {
            Library* library = document->library();
            // The count is only the trigger and the lookup decides: adding a snippet, or deleting
            // another one so that 5 become 4, still finds the current uuid and changes nothing.
            _snippetConnections << connect(library->userSnippets(), &AbstractZkCustomItemListModel::countChanged, this,
                                           [this, library] {
                                               if (_currentSnippet && !library->getSnippet(_currentSnippet->uuid()))
                                                   _onCurrentSnippetDestroyed();
                                           });
        }
    }
    _updateWindowTitle();
    Q_EMIT currentSnippetChanged();
}

// Reached from the destroyed signal and from the library watch. setcurrentSnippet(nullptr) would
// not do for the first: the QPointer is already null by then, so it would return early and nobody
// would hear of the loss. A secondary window closes with its snippet; the primary one stays,
// empty.
void Snippets::_onCurrentSnippetDestroyed()
{
    for (const QMetaObject::Connection& connection : std::as_const(_snippetConnections))
        disconnect(connection);
    _snippetConnections.clear();
    _currentSnippet = nullptr;
    Q_EMIT currentSnippetChanged();
    if (!isPrimaryWindow())
        Q_EMIT closeWindow();
}

void Snippets::_updateWindowTitle()
{
    if (isPrimaryWindow())
        return;
    Q_EMIT setwindowTitle(_currentSnippet ? tr("Snippet %1").arg(_currentSnippet->name()) : tr("Snippet"));
}

// The first argument, if there is one, is a line number counted from 1; 0, a negative number or
// text that is not a number only opens the snippet.
void Snippets::open(QObject* object, const QVariantList& args)
{
    if (!canOpen(object, args))
        return;
    const QJsonObject data = static_cast<SystemViewToolInstance*>(object)->data();
    if (!data.contains(Snippet::DATA_KEY_SNIPPET))
        return;
    const QString uuid = data.value(Snippet::DATA_KEY_SNIPPET).toVariant().toString();
    if (uuid.isEmpty())
        return;
    Library* library = openLibrary();
    Snippet* snippet = library ? library->getSnippet(uuid) : nullptr;
    if (!snippet) {
        qWarning().noquote() << "Snippet" << uuid << "does not exist";
        return;
    }
    // Comes before selectLine, so that the line is picked in this snippet's code and not in the
    // previous one's. If the snippet is already current, only the line moves.
    setcurrentSnippet(snippet);
    if (!args.isEmpty()) {
        bool ok = false;
        const int line = args.first().toInt(&ok);
        if (ok && line > 0)
            Q_EMIT selectLine(line);
    }
}

// An empty uuid means there is nothing to select and is passed over in silence; only a uuid that
// cannot be found is warned about.
void Snippets::selectNewSnippet(const QString& uuid)
{
    if (uuid.isEmpty())
        return;
    Library* library = openLibrary();
    Snippet* snippet = library ? library->getSnippet(uuid) : nullptr;
    if (snippet)
        setcurrentSnippet(snippet);
    else
        qWarning() << "Something went wrong: can not found our new snippet";
}

void Snippets::createNewSnippet()
{
    selectNewSnippet(SystemDocumentHandler::instance()->createEmptySnippet(tr("New snippet")));
}

void Snippets::duplicateSnippet(Snippet* snippet)
{
    Q_ASSERT(snippet);
    if (snippet)
        selectNewSnippet(SystemDocumentHandler::instance()->duplicateSnippet(snippet));
}

// Null (a programming error) or predefined (refused with the warning) snippets are not deleted.
static bool deletable(Snippet* snippet)
{
    Q_ASSERT(snippet);
    if (snippet && snippet->isPredefined())
        qWarning().noquote() << "Can not delete a predefined snippet -" << snippet->name();
    return snippet && !snippet->isPredefined();
}

void Snippets::deleteSnippet(Snippet* snippet)
{
    if (!deletable(snippet))
        return;
    // A snippet in use is not deleted yet: the editor window asks the user and calls
    // doDeleteSnippet on a yes.
    if (SystemDocumentHandler::instance()->isSnippetUsed(snippet)) {
        Q_EMIT askConfirmationToDeleteSnippet(snippet);
        return;
    }
    doDeleteSnippet(snippet);
}

// Checks again for itself, since the confirmation enters here directly.
void Snippets::doDeleteSnippet(Snippet* snippet)
{
    if (!deletable(snippet))
        return;
    // Let go of first, so that the editor and the library watch no longer hold the snippet while
    // the handler removes it.
    if (snippet == _currentSnippet)
        setcurrentSnippet(nullptr);
    SystemDocumentHandler::instance()->deleteSnippet(snippet);
}

void Snippets::renameSnippet(Snippet* snippet, const QString& name)
{
    Q_ASSERT(snippet);
    if (!snippet)
        return;
    if (snippet->isPredefined()) {
        qWarning().noquote() << "Can not rename a predefined snippet -" << snippet->name();
        return;
    }
    // The window title follows through nameChanged, connected in setcurrentSnippet.
    SystemDocumentHandler::instance()->updateSnippetName(snippet, name);
}

bool Snippets::canSaveCurrentSnippet() const
{
    return _currentSnippet && !_currentSnippet->isPredefined();
}

void Snippets::doSaveCurrentSnippet(const QString& code)
{
    if (!canSaveCurrentSnippet()) {
        qWarning() << "Can not save current snippet - no current snippet or current snippet is predefined";
        return;
    }
    if (!_currentSnippetModified) {
        qWarning() << "Can not save current snippet - current snippet is already saved";
        return;
    }
    SystemDocumentHandler::instance()->updateSnippetCode(_currentSnippet, code);
    // Tested again because the update can emit codeChanged, on which the editor window lowers the
    // flag itself; the signal is then not sent twice.
    if (_currentSnippetModified) {
        _currentSnippetModified = false;
        Q_EMIT currentSnippetModifiedChanged();
    }
}

// --- Drag data --------------------------------------------------------------------------------

SnippetMimeDataItem::SnippetMimeDataItem(QObject* parent)
    : QObject(parent)
{
    connect(this, &SnippetMimeDataItem::snippetChanged, this, &SnippetMimeDataItem::_updateMimeData);
}

void SnippetMimeDataItem::setsnippet(Snippet* value)
{
    if (_snippet == value)
        return;
    if (_snippet)
        disconnect(_snippet, &QObject::destroyed, this, nullptr);
    _snippet = value;
    if (value) {
        // The QPointer clears itself without a signal; this one makes _updateMimeData drop the
        // data that still names the dead snippet.
        connect(value, &QObject::destroyed, this, [this] {
            _snippet = nullptr;
            Q_EMIT snippetChanged();
        });
    }
    Q_EMIT snippetChanged();
}

void SnippetMimeDataItem::_updateMimeData()
{
    QMimeData* previous = _mimeData;
    QMimeData* data = nullptr;
    if (_snippet) {
        data = DragNDropUtils::mimeDataForSystemViewToolInstance(
            ReservedAgentAndToolFamilies::SNIPPET, QJsonObject{{Snippet::DATA_KEY_SNIPPET, _snippet->uuid()}}, false);
        if (data) {
            data->setParent(this);
            // A drag that took the data over and deleted it leaves nothing behind.
            connect(data, &QObject::destroyed, this, [this] { Q_EMIT mimeDataChanged(); });
        }
    }
    // The new data is in place before the old is deleted, and the old one's destroyed signal is
    // cut, so that listeners hear of one change and do not read a dying object.
    _mimeData = data;
    if (previous) {
        disconnect(previous, &QObject::destroyed, this, nullptr);
        delete previous;
    }
    Q_EMIT mimeDataChanged();
}

// --- Header -----------------------------------------------------------------------------------

SnippetsRootItem::SnippetsRootItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void SnippetsRootItem::setcontroller(Snippets* value)
{
    if (_controller == value)
        return;
    if (_controller)
        disconnect(_controller, &QObject::destroyed, this, nullptr);
    _controller = value;
    // By the time destroyed arrives the QPointer reads null, so QML bindings that read controller
    // again see that it is gone.
    if (value)
        connect(value, &QObject::destroyed, this, &SnippetsRootItem::controllerChanged);
    Q_EMIT controllerChanged();
}

SnippetsQuickView::SnippetsQuickView(Snippets* controller, QWindow* parent)
    : ArbeloQuickView(parent)
    , _controller(controller)
{
    if (controller)
        connect(controller, &QObject::destroyed, this, &SnippetsQuickView::controllerChanged);
    Q_EMIT controllerChanged();
    setResizeMode(QQuickView::SizeRootObjectToView);
    setColor(QColor(QStringLiteral("white")));
}

void SnippetsQuickView::_onSourceLoaded()
{
    QQuickItem* root = rootObject();
    if (!root)
        return;
    auto* item = qobject_cast<SnippetsRootItem*>(root);
    if (!item) {
        qWarning() << "Root item is not a SnippetsRootItem";
        return;
    }
    item->setcontroller(_controller);
}
