// System views read from the document JSON: the view, its instance tree and its links (mappings,
// splits and the other links), the agent rules checked once the instances are placed, and the
// notifications that tell an instance tree it is complete.
#include <QtDebug>

#include "document/format/systemdocumenthelpers.h"
#include "document/system/systemview.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

using namespace JsonMessages;

// --- Links ---------------------------------------------------------------------------------------

void ParseSystemViewLinksContext::_registerInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    if (!instance)
        return;
    // Walks the given instance depth first and files each agent it meets under its name. Group
    // children are visited whether or not the group itself is an agent, so agents nested at a
    // lower level are found too.
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    // Inserting a name that is already present hides the earlier entry. If two agents called "A"
    // are registered, a later lookup of "A" gives the second one.
    if (classInstance && classInstance->isAgent())
        agentInstancesByName.insert(classInstance->name(), classInstance);
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        for (SystemViewBaseInstance* child : group->instances())
            _registerInstance(child);
    }
}

// Returns null for an empty name and for one that is not registered, so callers must test the
// result before using it. When the context has a view, that view answers the lookup and the map is
// not consulted.
SystemViewClassInstance* ParseSystemViewLinksContext::agentByName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    return view ? view->getAgentByName(name) : agentInstancesByName.value(name);
}

namespace {

// The four strings of a mapping or split entry; a missing key or another type reads as empty.
struct MappingOrSplitEntry
{
    // The two agent or splitter references are kept exactly as written, while the two port names
    // go through cleanIOName first. Later lookups, comparisons and error messages therefore use
    // the cleaned port names, not the raw text of the document.
    explicit MappingOrSplitEntry(const QJsonObject& json)
        : from(json.value(SystemViewLink::JSON_KEY_MAPPING_SPLIT_FROM).toString())
        , to(json.value(SystemViewLink::JSON_KEY_MAPPING_SPLIT_TO).toString())
        , fromInput(ArbeloUtils::cleanIOName(json.value(SystemViewLink::JSON_KEY_MAPPING_SPLIT_FROMINPUT).toString()))
        , toOutput(ArbeloUtils::cleanIOName(json.value(SystemViewLink::JSON_KEY_MAPPING_SPLIT_TOOUTPUT).toString()))
    {
    }
    QString from;
    QString to;
    QString fromInput;
    QString toOutput;
};

// Dereferences the list without a test, so each caller checks that errors is not null first. That
// check also spares building the message when nobody collects errors.
void viewsReport(QList<JsonDocumentError>* errors, const QString& message)
{
    errors->append(JsonDocumentError(message));
}

// Instances read together are registered only once all exist, so a uuid written twice in one file
// reaches the registry twice. Depth first, in document order, the first instance keeps a uuid and
// the next ones (and any instance whose uuid the view already holds) get new ones, with the
// warning of any instance created with a uuid already taken; the document has no problem to
// report, since nothing is lost.
void viewsMakeUuidsUnique(SystemView* view, SystemViewBaseInstance* instance, QSet<QString>& seen)
{
    // Two tests are needed because the new instances are not in the view yet: the set covers those
    // read in the same batch, the view covers those registered before. With new uuids u1, u1, u2
    // and a view already holding u2, the first u1 is kept, and the second u1 and u2 are replaced.
    if (seen.contains(instance->uuid()) || view->getInstanceByUuid(instance->uuid())) {
        QString uuid;
        // The view is not told about the uuids of the current batch, so a generated value is also
        // compared with those already seen and drawn again on a clash.
        do {
            uuid = view->generateInstanceUUID(QString());
        } while (seen.contains(uuid));
        // Logged before forceUUID, while the instance still returns its old uuid; after the change
        // both values in the message would be the same.
        qWarning() << "Instance with UUID" << instance->uuid() << "already exist in SystemView" << view->uuid()
                   << ". New UUID is" << uuid;
        // A split that refers to a splitter by a uuid written twice reaches the instance that kept
        // it, since links are resolved after this renaming.
        instance->forceUUID(uuid);
    }
    seen.insert(instance->uuid());
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        // Creation order is used here instead of instances(), because the order of the walk
        // decides which of two equal uuids survives.
        for (SystemViewBaseInstance* child : group->instancesByCreationOrder())
            viewsMakeUuidsUnique(view, child, seen);
    }
}

} // namespace

// Turns one mapping entry into a link of the view, or returns null. The checks run one after the
// other and stop at the first failure, so an entry with several mistakes yields one error. The
// link runs against the wording of the JSON: an entry from A, input x, to B, output y becomes a
// link whose source is output y of B and whose destination is input x of A.
SystemViewLink* s_systemdocumenthelpers_parseSystemViewMapping(const ParseSystemViewLinksContext& context,
                                                               SystemView* view, const QJsonObject& mapping,
                                                               QList<JsonDocumentError>* errors, const QString& path)
{
    Q_ASSERT(view);
    using L = SystemViewLink;
    const MappingOrSplitEntry entry(mapping);
    if (entry.from.isEmpty()) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1 is not defined or empty").arg(JsonPath::key(path, L::JSON_KEY_MAPPING_SPLIT_FROM)));
        return nullptr;
    }
    SystemViewClassInstance* fromAgent = context.agentByName(entry.from);
    if (!fromAgent) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1 Instance '%2' not found")
                                    .arg(JsonPath::key(path, L::JSON_KEY_MAPPING_SPLIT_FROM), entry.from));
        return nullptr;
    }
    if (entry.to.isEmpty()) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1 is not defined or empty").arg(JsonPath::key(path, L::JSON_KEY_MAPPING_SPLIT_TO)));
        return nullptr;
    }
    SystemViewClassInstance* toAgent = context.agentByName(entry.to);
    if (!toAgent) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1 Instance '%2' not found")
                                    .arg(JsonPath::key(path, L::JSON_KEY_MAPPING_SPLIT_TO), entry.to));
        return nullptr;
    }
    if (entry.fromInput.isEmpty()) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1.%2 is not defined or empty").arg(path, L::JSON_KEY_MAPPING_SPLIT_FROMINPUT));
        return nullptr;
    }
    SystemViewBaseIO* input = fromAgent->getIO(SystemViewIOSubType::INPUT, entry.fromInput, false);
    if (!input) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1.%2 Instance '%3' does not have an input name '%4'")
                                    .arg(path, L::JSON_KEY_MAPPING_SPLIT_FROMINPUT, entry.from, entry.fromInput));
        return nullptr;
    }
    if (entry.toOutput.isEmpty()) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1.%2 is not defined or empty").arg(path, L::JSON_KEY_MAPPING_SPLIT_TOOUTPUT));
        return nullptr;
    }
    SystemViewBaseIO* output = toAgent->getIO(SystemViewIOSubType::OUTPUT, entry.toOutput, false);
    if (!output) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1.%2 Instance '%3' does not have an output named '%4'")
                                    .arg(path, L::JSON_KEY_MAPPING_SPLIT_TOOUTPUT, entry.to, entry.toOutput));
        return nullptr;
    }
    // Both ends exist at this point; the view still has the last word on whether they may be
    // joined. The output end is passed first, in the same order as for the creation below.
    if (!view->canCreateMapping(toAgent, output, fromAgent, input)) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1 can not create mapping from (%2, %3) to (%4, %5)")
                                    .arg(path, entry.from, entry.fromInput, entry.to, entry.toOutput));
        return nullptr;
    }
    SystemViewLink* link = SystemViewLink::_createLink(SystemViewLinkType::MAPPING, toAgent, output, fromAgent, input);
    if (!link)
        return nullptr;
    view->addMapping(link);
    // The port found can carry another name than the one asked for. The link then no longer
    // matches what the document says, so the document is flagged as holding a change that undo
    // cannot take back. The comparison uses the cleaned name, so a difference made by cleaning
    // alone does not set the flag.
    if (input->name() != entry.fromInput || output->name() != entry.toOutput)
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    return link;
}

// Turns one split entry into a link between an agent and a splitter, or returns null. Which port
// name is given decides the direction. With fromInput x, "from" is an agent name and "to" a
// splitter uuid, and the link runs from the splitter's output to input x. With toOutput y, "from"
// is the splitter uuid and "to" the agent name, and the link runs from output y to the splitter's
// input.
SystemViewLink* s_systemdocumenthelpers_parseSystemViewSplit(const ParseSystemViewLinksContext& context,
                                                             SystemView* view, const QJsonObject& split,
                                                             QList<JsonDocumentError>* errors, const QString& path)
{
    Q_ASSERT(view);
    using L = SystemViewLink;
    const MappingOrSplitEntry entry(split);
    if (entry.from.isEmpty()) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1 is not defined or empty").arg(JsonPath::key(path, L::JSON_KEY_MAPPING_SPLIT_FROM)));
        return nullptr;
    }
    if (entry.to.isEmpty()) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1 is not defined or empty").arg(JsonPath::key(path, L::JSON_KEY_MAPPING_SPLIT_TO)));
        return nullptr;
    }
    // Exactly one of the two port names must be present, because it tells which of "from" and "to"
    // is the splitter. With both or neither the entry cannot be read, so each case is refused with
    // its own message.
    if (!entry.fromInput.isEmpty() && !entry.toOutput.isEmpty()) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1.%2 and %1.%3 are both defined")
                                    .arg(path, L::JSON_KEY_MAPPING_SPLIT_FROMINPUT, L::JSON_KEY_MAPPING_SPLIT_TOOUTPUT));
        return nullptr;
    }
    if (entry.fromInput.isEmpty() && entry.toOutput.isEmpty()) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1.%2 or %1.%3 is not defined")
                                    .arg(path, L::JSON_KEY_MAPPING_SPLIT_FROMINPUT, L::JSON_KEY_MAPPING_SPLIT_TOOUTPUT));
        return nullptr;
    }
    // Returns null itself, so that a failed check can report the problem and leave the function in
    // a single return statement. The next lambda works the same way.
    const auto notFound = [&](const QString& key, const QString& value) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1.%2 '%3' not found").arg(path, key, value));
        return nullptr;
    };
    const auto notASplitter = [&](const QString& key, const QString& value) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1.%2 '%3' is not a splitter uuid").arg(path, key, value));
        return nullptr;
    };

    // The two branches below fill these from opposite sides, so that the check and the creation
    // after them are written once. The agent's port and its requested name are kept apart because
    // that port is the source in one branch and the destination in the other.
    SystemViewBaseInstance* source = nullptr;
    SystemViewBaseIO* sourceIO = nullptr;
    SystemViewBaseInstance* destination = nullptr;
    SystemViewBaseIO* destinationIO = nullptr;
    SystemViewBaseIO* agentIO = nullptr;
    QString agentIOName;
    if (!entry.fromInput.isEmpty()) {
        SystemViewClassInstance* agent = context.agentByName(entry.from);
        if (!agent)
            return notFound(L::JSON_KEY_MAPPING_SPLIT_FROM, entry.from);
        SystemViewBaseIO* input = agent->getIO(SystemViewIOSubType::INPUT, entry.fromInput, false);
        if (!input)
            return notFound(L::JSON_KEY_MAPPING_SPLIT_FROMINPUT, entry.fromInput);
        // Splitters are looked up by uuid in the whole view, whereas agents are looked up by name
        // through the context. The instances must therefore be registered in the view before their
        // links are read.
        SystemViewBaseInstance* splitter = view->getInstanceByUuid(entry.to);
        if (!splitter)
            return notFound(L::JSON_KEY_MAPPING_SPLIT_TO, entry.to);
        if (!ReservedAgentAndToolFamilies::isSplitter(splitter))
            return notASplitter(L::JSON_KEY_MAPPING_SPLIT_TO, entry.to);
        source = splitter;
        sourceIO = splitter->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("output"), false);
        destination = agent;
        destinationIO = input;
        agentIO = input;
        agentIOName = entry.fromInput;
    } else {
        SystemViewBaseInstance* splitter = view->getInstanceByUuid(entry.from);
        if (!splitter) {
            if (errors)
                viewsReport(errors, QStringLiteral("%1.%2 Instance '%3' not found").arg(path, L::JSON_KEY_MAPPING_SPLIT_FROM, entry.from));
            return nullptr;
        }
        if (!ReservedAgentAndToolFamilies::isSplitter(splitter))
            return notASplitter(L::JSON_KEY_MAPPING_SPLIT_FROM, entry.from);
        destination = splitter;
        destinationIO = splitter->getIO(SystemViewIOSubType::INPUT, QStringLiteral("input"), false);
        SystemViewClassInstance* agent = context.agentByName(entry.to);
        if (!agent)
            return notFound(L::JSON_KEY_MAPPING_SPLIT_TO, entry.to);
        SystemViewBaseIO* output = agent->getIO(SystemViewIOSubType::OUTPUT, entry.toOutput, false);
        if (!output)
            return notFound(L::JSON_KEY_MAPPING_SPLIT_TOOUTPUT, entry.toOutput);
        source = agent;
        sourceIO = output;
        agentIO = output;
        agentIOName = entry.toOutput;
    }
    // A splitter always has both ports; one without them is refused like any other bad end.
    Q_ASSERT(sourceIO && destinationIO);
    // The assertion above vanishes in release builds, so the null tests are repeated here. They
    // come first in the condition to keep a null port from reaching canCreateSplit.
    if (!sourceIO || !destinationIO || !view->canCreateSplit(source, sourceIO, destination, destinationIO)) {
        if (errors)
            viewsReport(errors, QStringLiteral("%1 can not create split from (%2, %3) to (%4, %5)")
                                    .arg(path, entry.from, entry.fromInput, entry.to, entry.toOutput));
        return nullptr;
    }
    SystemViewLink* link = SystemViewLink::_createLink(SystemViewLinkType::SPLIT, source, sourceIO, destination, destinationIO);
    if (!link)
        return nullptr;
    view->addSplit(link);
    // Only the agent's port is compared: the splitter's port was requested by a fixed name, not by
    // one taken from the document.
    if (agentIO->name() != agentIOName)
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    return link;
}

// Reads the mappings, then the splits, then the other links, and passes each entry to its parser.
// A faulty section or entry is reported and skipped without stopping the rest. The returned list
// is filled only when collectLinks is true, so an empty list does not mean that no link was added
// to the view.
QList<SystemViewLink*> s_systemdocuementhelpers_parseSystemViewLinks(const ParseSystemViewLinksContext& context,
                                                                     bool collectLinks, SystemView* view,
                                                                     const QJsonObject& links,
                                                                     QList<JsonDocumentError>* errors, const QString& path)
{
    Q_ASSERT(view);
    QList<SystemViewLink*> created;
    if (links.isEmpty() || !view)
        return created;
    // The position in this array selects the parser in the loop below, so the keys cannot be
    // reordered without changing the tests on k.
    const QString keys[3] = {SystemView::JSON_KEY_LINKS_MAPPINGS, SystemView::JSON_KEY_LINKS_SPLITS,
                             SystemView::JSON_KEY_LINKS_OTHERS};
    // An upper bound, as entries that are refused later are counted too. A missing key or a value
    // that is not an array counts as zero: 2 mappings, no splits key and 3 others give 5.
    qsizetype entriesCount = 0;
    for (const QString& key : keys)
        entriesCount += links.value(key).toArray().size();
    view->reserveLinks(entriesCount);
    if (collectLinks)
        created.reserve(entriesCount);
    for (int k = 0; k < 3; ++k) {
        // A missing section is normal and passes silently; a section that is present with the
        // wrong type is an error.
        if (!links.contains(keys[k]))
            continue;
        // Paths serve to locate errors, so they are left empty when no errors are collected, which
        // avoids building a string per entry.
        const QString keyPath = errors ? JsonPath::key(path, keys[k]) : QString();
        const QJsonValue value = links.value(keys[k]);
        if (!value.isArray()) {
            if (errors)
                viewsReport(errors, QString::fromLatin1(MUST_BE_AN_ARRAY).arg(keyPath));
            continue;
        }
        const QJsonArray entries = value.toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QString entryPath = errors ? JsonPath::index(keyPath, i) : QString();
            if (!entries.at(i).isObject()) {
                if (errors)
                    viewsReport(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(entryPath));
                continue;
            }
            const QJsonObject entry = entries.at(i).toObject();
            SystemViewLink* link = nullptr;
            if (k == 0)
                link = s_systemdocumenthelpers_parseSystemViewMapping(context, view, entry, errors, entryPath);
            else if (k == 1)
                link = s_systemdocumenthelpers_parseSystemViewSplit(context, view, entry, errors, entryPath);
            else
                link = view->createLinkFromJson(entry, errors, entryPath);
            // Refused entries give null and are left out, so positions in the result need not
            // match positions in the JSON arrays.
            if (link && collectLinks)
                created.append(link);
        }
    }
    return created;
}

void SystemDocumentHelpers::parseSystemViewLinks(SystemView* view, const QJsonObject& links,
                                                 QList<JsonDocumentError>* errors, const QString& path)
{
    // The view's agents by name (the first in the view's order for a name), taken once: reading
    // links renames no agent and changes no agent flag.
    ParseSystemViewLinksContext context;
    for (SystemViewClassInstance* instance : view->getAllClassInstances()) {
        // The test for a name already present is what keeps the first agent, since a plain insert
        // would let a later one take its place.
        if (instance && instance->isAgent() && !instance->name().isEmpty()
            && !context.agentInstancesByName.contains(instance->name()))
            context.agentInstancesByName.insert(instance->name(), instance);
    }
    s_systemdocuementhelpers_parseSystemViewLinks(context, false, view, links, errors, path);
}

// Here the map of agents is filled from the given instances and their descendants, not from the
// view's full list, and the links created are returned to the caller.
QList<SystemViewLink*> SystemDocumentHelpers::parseSystemViewLinks(const QList<SystemViewBaseInstance*>& instances,
                                                                   SystemView* view, const QJsonObject& links,
                                                                   QList<JsonDocumentError>* errors, const QString& path)
{
    ParseSystemViewLinksContext context;
    for (SystemViewBaseInstance* instance : instances)
        context._registerInstance(instance);
    return s_systemdocuementhelpers_parseSystemViewLinks(context, true, view, links, errors, path);
}

// --- Instances -----------------------------------------------------------------------------------

SystemViewBaseInstance* s_systemdocumenthelpers_parseSystemViewInstance(SystemDocument* document, SystemView* view,
                                                                        const QJsonObject& instance,
                                                                        QList<JsonDocumentError>* errors,
                                                                        const QString& path)
{
    Q_ASSERT(document && view);
    return view->createInstanceFromJson(document, instance, errors, path);
}

// Creates the instances first and places them in the view afterwards, in a fixed order: uuids are
// made unique, the instances are registered, they are added under the root, and then the agent
// rules are checked. Elements that fail are left out of the result. An instance may come back with
// another uuid than the document gave, or no longer marked as an agent.
QList<SystemViewBaseInstance*> SystemDocumentHelpers::parseSystemViewInstances(SystemDocument* document, SystemView* view,
                                                                               const QJsonArray& instances,
                                                                               QList<JsonDocumentError>* errors,
                                                                               const QString& path)
{
    Q_ASSERT(document && view);
    QList<SystemViewBaseInstance*> created;
    if (instances.isEmpty() || !document || !view)
        return created;
    created.reserve(instances.size());
    for (qsizetype i = 0; i < instances.size(); ++i) {
        const QString elementPath = errors ? JsonPath::index(path, i) : QString();
        if (!instances.at(i).isObject()) {
            if (errors)
                viewsReport(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(elementPath));
            continue;
        }
        if (SystemViewBaseInstance* instance =
                s_systemdocumenthelpers_parseSystemViewInstance(document, view, instances.at(i).toObject(), errors, elementPath))
            created.append(instance);
    }
    // Nothing was added to the view, so there is nothing to register and the agent rules need no
    // new check.
    if (created.isEmpty())
        return created;
    // Shared by the whole batch, so a uuid repeated in two separate top-level trees is noticed as
    // well as one repeated inside a tree.
    QSet<QString> seen;
    for (SystemViewBaseInstance* instance : std::as_const(created))
        viewsMakeUuidsUnique(view, instance, seen);
    view->_registerInstances(created);
    view->rootInstance()->addInstances(created);

    // The check covers the whole view, so agents that were there before this call can lose their
    // flag too. The flags are changed even when errors is null; only the collection of names is
    // dropped.
    QSet<QString> unmarked;
    checkSystemViewConsistency(view, errors ? &unmarked : nullptr);
    if (errors && !unmarked.isEmpty()) {
        // All names go into one error instead of one each. Being a set, it lists a name once even
        // if several agents bearing it were unmarked, and in no particular order.
        QString message = QStringLiteral("Several instances have been unmarked agent to keep uniqueness of agents consistent.");
        for (const QString& name : std::as_const(unmarked))
            message += QStringLiteral("\n - %1").arg(name);
        viewsReport(errors, message);
    }
    return created;
}

// --- Views ---------------------------------------------------------------------------------------

SystemView* SystemDocumentHelpers::parseSystemView(SystemDocument* document, const QJsonObject& json, const QString& uuid,
                                                   QList<JsonDocumentError>* errors, const QString& path)
{
    Q_ASSERT(document);
    const QString nameKey = SystemView::JSON_KEY_NAME;
    const QString namePath = errors ? JsonPath::key(path, nameKey) : QString();
    // Stays empty when the name is missing or is not a string. The view is created all the same,
    // and the name it ends up with is reported further down.
    QString cleanedName;
    if (json.contains(nameKey)) {
        const QJsonValue value = json.value(nameKey);
        if (value.isString()) {
            cleanedName = ArbeloUtils::cleanSystemViewName(value.toString());
            // Cleaning is reported but is not fatal: the message shows the original text, with its
            // special whitespace escaped, next to the name used instead.
            if (errors && cleanedName != value.toString())
                viewsReport(errors, QString::fromLatin1(FORBIDDEN_CHARACTERS)
                                        .arg(namePath, ArbeloUtils::escapeNonSpaceWhitespaces(value.toString()), cleanedName));
        } else if (errors) {
            viewsReport(errors, QString::fromLatin1(MUST_BE_A_STRING).arg(namePath));
        }
    }
    SystemView* view = document->createSystemView(uuid, cleanedName);
    // The document can give the view another name than the one requested, so the name is read back
    // to find out. A name of the wrong type can thus produce two errors: one for the type, one for
    // the name chosen in its place.
    if (errors && view->name() != cleanedName) {
        if (!cleanedName.isEmpty())
            viewsReport(errors, QStringLiteral("%1 Document already contains a system view named '%2'. View is renamed '%3'")
                                    .arg(namePath, cleanedName, view->name()));
        else
            viewsReport(errors, QStringLiteral("%1 does not have a name. New name is %2").arg(path, view->name()));
    }
    s_systemdocumenthelpers_parseSystemViewContent(document, view, json, errors, path);
    return view;
}

// The order matters. Children are read first because links refer to agents by name and to
// splitters by uuid. The agent rules are applied while reading the children, so an instance that
// lost its agent flag can no longer be the end of a mapping. Post-processing comes last, once
// instances and links are both in place.
void s_systemdocumenthelpers_parseSystemViewContent(SystemDocument* document, SystemView* view, const QJsonObject& json,
                                                    QList<JsonDocumentError>* errors, const QString& path)
{
    Q_ASSERT(document && view);
    const QString childrenKey = SystemView::JSON_KEY_CHILDREN;
    if (json.contains(childrenKey)) {
        const QString childrenPath = errors ? JsonPath::key(path, childrenKey) : QString();
        const QJsonValue value = json.value(childrenKey);
        if (value.isArray())
            SystemDocumentHelpers::parseSystemViewInstances(document, view, value.toArray(), errors, childrenPath);
        else if (errors)
            viewsReport(errors, QString::fromLatin1(MUST_BE_AN_ARRAY).arg(childrenPath));
    }
    const QString linksKey = SystemView::JSON_KEY_LINKS;
    if (json.contains(linksKey)) {
        const QString linksPath = errors ? JsonPath::key(path, linksKey) : QString();
        const QJsonValue value = json.value(linksKey);
        if (value.isObject())
            SystemDocumentHelpers::parseSystemViewLinks(view, value.toObject(), errors, linksPath);
        else if (errors)
            viewsReport(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(linksPath));
    }
    SystemDocumentHelpers::systemViewParsingPostProcessing(document, view);
}

// --- Agent rules ---------------------------------------------------------------------------------

namespace {

// The view's agents by name, in the order of the view's agent list, taken once per check: the
// check renames nothing and only takes flags away, which it tests as it goes.
using AgentsByName = QHash<QString, QList<SystemViewClassInstance*>>;

AgentsByName viewsAgentsByName(SystemView* systemView)
{
    AgentsByName agents;
    for (SystemViewClassInstance* agent : systemView->getAllAgentInstances()) {
        // Unnamed agents are left out, so several of them can coexist without being treated as
        // duplicates of one another.
        if (agent && !agent->name().isEmpty())
            agents[agent->name()].append(agent);
    }
    return agents;
}

// Applies two rules: a name belongs to one agent, and an agent contains no other agent. The first
// agent reached wins. With two agents X in a row, the second is unmarked during the visit to the
// first; when its turn comes it counts as an ordinary group, and its children are checked instead.
void viewsCheckConsistency(const AgentsByName& agents, SystemViewBaseInstance* instance,
                           QSet<QString>* namesOfUnmarkedAgents)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (classInstance && classInstance->isAgent()) {
        for (SystemViewClassInstance* other : agents.value(classInstance->name())) {
            // The table was built before the walk and still lists agents unmarked since, so the
            // flag is read again here.
            if (other == classInstance || !other->isAgent())
                continue;
            other->setisAgent(false);
            if (namesOfUnmarkedAgents)
                namesOfUnmarkedAgents->insert(other->name());
        }
        for (SystemViewClassInstance* agent : classInstance->getAgentDescendants()) {
            agent->setisAgent(false);
            if (namesOfUnmarkedAgents)
                namesOfUnmarkedAgents->insert(agent->name());
        }
        // The children are not visited, as the agents below this one have just been unmarked.
        return;
    }
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        for (SystemViewBaseInstance* child : group->instances())
            viewsCheckConsistency(agents, child, namesOfUnmarkedAgents);
    }
}

} // namespace

void SystemDocumentHelpers::checkSystemViewInstanceConsistency(SystemView* systemView, SystemViewBaseInstance* instance,
                                                               QSet<QString>* namesOfUnmarkedAgents)
{
    Q_ASSERT(systemView && instance);
    if (!systemView || !instance)
        return;
    // The walk is limited to the given instance, but the table covers the whole view: an agent
    // inside the instance takes the flag from agents of the same name elsewhere.
    viewsCheckConsistency(viewsAgentsByName(systemView), instance, namesOfUnmarkedAgents);
}

void SystemDocumentHelpers::checkSystemViewConsistency(SystemView* systemView, QSet<QString>* namesOfUnmarkedAgents)
{
    Q_ASSERT(systemView);
    if (!systemView || !systemView->rootInstance()->hasInstances())
        return;
    const AgentsByName agents = viewsAgentsByName(systemView);
    // The order of the root's children decides which of several agents with one name keeps its
    // flag. The same table serves the whole walk.
    for (SystemViewBaseInstance* child : systemView->rootInstance()->instances())
        viewsCheckConsistency(agents, child, namesOfUnmarkedAgents);
}

// --- Post-processing -----------------------------------------------------------------------------

void s_systemdocumenthelpers_systemviewinstance_recursivepostprocessing(SystemDocument* document,
                                                                        SystemViewBaseInstance* instance)
{
    Q_ASSERT(document && instance);
    auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance);
    if (!group)
        return;
    // A class instance is updated before the groups inside it. Instances that are not groups have
    // already returned above and get no update.
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(group))
        classInstance->updateEncounteredAgentsOnHostBackrefs(document);
    for (SystemViewBaseInstance* child : group->instances()) {
        Q_ASSERT(child);
        if (child && child->isGroup())
            s_systemdocumenthelpers_systemviewinstance_recursivepostprocessing(document, child);
    }
}

// Completes a single instance tree, in the order instances ready, links ready, then agent back
// references. The caller passes linksReady as false when the links are not in place yet; the links
// notification is then left out, and this function does not send it later.
void SystemDocumentHelpers::systemViewInstanceParsingPostProcessing(SystemDocument* document,
                                                                    SystemViewBaseInstance* instance, bool linksReady)
{
    Q_ASSERT(document && instance);
    if (!document || !instance)
        return;
    instance->onAllInstancesReady();
    if (linksReady)
        instance->onAllLinksReady();
    s_systemdocumenthelpers_systemviewinstance_recursivepostprocessing(document, instance);
}

// Does for a whole view what the previous function does for one tree, with both notifications sent
// through the root. The links notification goes out even if the document had no links section. A
// view without instances gets neither.
void SystemDocumentHelpers::systemViewParsingPostProcessing(SystemDocument* document, SystemView* view)
{
    Q_ASSERT(document && view);
    if (!document || !view || !view->rootInstance()->hasInstances())
        return;
    view->rootInstance()->onAllInstancesReady();
    view->rootInstance()->onAllLinksReady();
    // The view already provides a flat list of its class instances, so no recursion through the
    // groups is needed here.
    for (SystemViewClassInstance* instance : view->getAllClassInstances())
        instance->updateEncounteredAgentsOnHostBackrefs(document);
}
