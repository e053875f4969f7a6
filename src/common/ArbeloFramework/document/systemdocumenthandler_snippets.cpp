// The document handler's edits of the library's snippets. Deleting a snippet deletes the tool
// instances that run it; changing its code rebuilds the links of those tool instances.
#include <QtDebug>

#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "document/systemdocumenthandler_edits.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/systemdocument/library/snippet/snippetcommands.h"
#include "undoredo/systemdocument/systemview/instancecommands.h"
#include "undoredo/undoredo.h"

using SystemDocumentHandlerEdits::LazyMacro;
using SystemDocumentHandlerEdits::pushCreation;

namespace {
// One link of a snippet tool that a code change deletes and then tries to make again, by the
// names and kinds of its IOs (the tool's IOs are rebuilt from the new code). The instances stay.
struct SnippetRebuildLinkInfo {
    // Both ends are recorded because the snippet tool can be the source of a link, its
    // destination, or both at once.
    SystemViewBaseInstance* source = nullptr;
    SystemViewIOSubType::Value sourceIOSubType = SystemViewIOSubType::UNKNOWN;
    QString sourceIOName;
    SystemViewBaseInstance* destination = nullptr;
    SystemViewIOSubType::Value destinationIOSubType = SystemViewIOSubType::UNKNOWN;
    QString destinationIOName;
};

// Called before and after the code change in updateSnippetCode(), which compares the two results.
// Both sides have to come from the same export for that comparison to mean anything.
QJsonObject snippetsCurrentData(SystemViewToolInstance* instance)
{
    return instance->exportData();
}
} // namespace

bool SystemDocumentHandler::isSnippetUsed(Snippet* snippet) const
{
    // The pointers are tested again after the assert because Q_ASSERT compiles to nothing in
    // release builds. There, a null document or snippet counts as not used.
    Q_ASSERT(_document && snippet);
    return _document && snippet && _document->isSnippetUsed(snippet);
}

QString SystemDocumentHandler::createEmptySnippet(const QString& name)
{
    // The new snippet is not blank: it starts with the basic example code.
    return pushCreation(new CreateSnippetCommand(QString(), name, Snippet::basicExampleCode()));
}

QString SystemDocumentHandler::duplicateSnippet(Snippet* snippet)
{
    Q_ASSERT(snippet);
    // A snippet named "filter" is duplicated as "filter_copy" with the same code. The uuid
    // argument is left empty, so the copy is not given the uuid of the original.
    return pushCreation(
        new CreateSnippetCommand(QString(), QStringLiteral("%1_copy").arg(snippet->name()), snippet->code()));
}

QString SystemDocumentHandler::importSnippetFromXml(const QString& filePath, QList<QString>* errors)
{
    QStringList readErrors;
    Snippet* read = Snippet::fromXml(filePath, errors ? &readErrors : nullptr, false, QString());
    // Appended before the null check, so the caller gets the messages of a failed read as well as
    // those of a read that still gave a snippet. What the caller's list already held is kept.
    if (errors)
        errors->append(readErrors);
    if (!read) {
        qWarning() << "Failed to import snippet from" << filePath;
        return {};
    }
    // The command is built from the uuid, name and code, not from the read object, so that object
    // still belongs to this method and is freed once the command exists. Unlike the other two
    // creations, this one passes on a uuid, the one that was read.
    auto* command = new CreateSnippetCommand(read->uuid(), read->name(), read->code());
    delete read;
    return pushCreation(command);
}

void SystemDocumentHandler::deleteSnippet(Snippet* snippet)
{
    Q_ASSERT(_document && snippet && snippet->isEditable());
    if (!_document || !snippet || !snippet->isEditable())
        return;
    LazyMacro macro(tr("Delete snippet"));
    macro.open();
    // A tool instance refers to its snippet by uuid inside its data, so the search takes every
    // snippet tool of every view and tests that data.
    const QString uuid = snippet->uuid();
    for (SystemView* view : _document->systemViews()) {
        for (SystemViewToolInstance* instance : view->getAllInstancesOfTool(ReservedAgentAndToolFamilies::SNIPPET)) {
            if (instance && Snippet::isReferencedByData(uuid, instance->data()))
                _deleteInstance(instance, true);
        }
    }
    // Pushed after the instance deletions, so undoing the macro brings the snippet back before the
    // tool instances that refer to it.
    UndoRedo::instance()->push(new DeleteSnippetCommand(snippet));
}

void SystemDocumentHandler::updateSnippetName(Snippet* snippet, const QString& name)
{
    Q_ASSERT(snippet && snippet->isEditable());
    if (snippet)
        UndoRedo::instance()->push(new UpdateSnippetNameCommand(snippet, name));
}

void SystemDocumentHandler::updateSnippetCode(Snippet* snippet, const QString& code)
{
    Q_ASSERT(_document && snippet && snippet->isEditable());
    // Unchanged code leaves before the macro opens; going on would delete and remake every link of
    // the tools for nothing.
    if (!_document || !snippet || !snippet->isEditable() || code == snippet->code())
        return;
    LazyMacro macro(tr("Update snippet code"));
    macro.open();
    QList<SnippetRebuildLinkInfo> links;
    SnippetUsage usage;
    QList<QPair<SystemViewToolInstance*, QJsonObject>> dataBefore;
    for (SystemView* view : _document->systemViews()) {
        const QList<SystemViewToolInstance*> instances = view->getAllInstancesOfSnippet(snippet);
        if (instances.isEmpty())
            continue;
        for (SystemViewToolInstance* instance : instances) {
            if (!instance)
                continue;
            // A link between two tools of this snippet is recorded once: it is deleted while the
            // first tool is handled, so the second no longer lists it.
            const QList<SystemViewLink*> instanceLinks = view->getLinksForInstance(instance);
            for (qsizetype i = instanceLinks.size() - 1; i >= 0; --i) {
                SystemViewLink* link = instanceLinks.at(i);
                Q_ASSERT(link && link->source() && link->sourceIO() && link->destination() && link->destinationIO());
                // Everything needed to remake the link is read before _deleteLink(), after which
                // the link and its IOs must not be relied on.
                links.append({link->source(), link->sourceIO()->subType(), link->sourceIO()->name(),
                              link->destination(), link->destinationIO()->subType(), link->destinationIO()->name()});
                _deleteLink(link);
            }
            const QJsonObject data = snippetsCurrentData(instance);
            if (!data.isEmpty())
                dataBefore.append({instance, data});
        }
        usage.append({view, instances});
    }
    // By now the links of the affected tools are gone, so the command can rebuild their IOs
    // without leaving a link on an IO that the new code drops.
    UndoRedo::instance()->push(new UpdateSnippetCodeCommand(snippet, code, usage));
    // The data a tool rewrote for the new code comes back on undo.
    for (const auto& [instance, data] : std::as_const(dataBefore)) {
        if (snippetsCurrentData(instance) != data)
            UndoRedo::instance()->push(new UpdateInstanceDataCommand(instance, data, false));
    }
    dataBefore.clear();
    // Walking the records backwards restores the original order. Links A, B, C of one tool are
    // deleted and recorded as C, B, A, and this loop creates A, B, C.
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        const SnippetRebuildLinkInfo& info = links.at(i);
        SystemViewBaseIO* sourceIO = info.source->getIO(info.sourceIOSubType, info.sourceIOName, false);
        SystemViewBaseIO* destinationIO = info.destination->getIO(info.destinationIOSubType, info.destinationIOName, false);
        // A link comes back only if both IOs are still found. If the new code renames output "y"
        // to "z", the link from "y" stays deleted, and undoing the macro restores it.
        if (sourceIO && destinationIO)
            createLink(info.source, sourceIO, info.destination, destinationIO);
    }
}
