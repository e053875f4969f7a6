#pragma once

// How the commands of system views find again what they act on: the open document, a view by its
// uuid, an instance by its uuid in that view. Each lookup that fails writes its warning and gives
// null; nothing here keeps a pointer between two runs of a command.
#include <QString>
#include <QtDebug>

#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"

namespace SystemViewLookup {

inline SystemDocument* document(bool warnWhenMissing = true)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (!document && warnWhenMissing)
        qWarning() << "No current document";
    return document;
}

inline SystemView* view(SystemDocument* document, const QString& uuid)
{
    SystemView* view = (document && !uuid.isEmpty()) ? document->getSystemViewForUUID(uuid) : nullptr;
    if (document && !view)
        qWarning() << "SystemView" << uuid << "does not exist";
    return view;
}

inline SystemViewBaseInstance* instance(SystemView* view, const QString& uuid)
{
    SystemViewBaseInstance* instance = (view && !uuid.isEmpty()) ? view->getInstanceByUuid(uuid) : nullptr;
    if (view && !instance)
        qWarning() << "Instance" << uuid << "does not exist in SystemView" << view->uuid();
    return instance;
}

// A group of the view by uuid; the root group for an empty uuid.
inline SystemViewBaseGroupInstance* group(SystemView* view, const QString& uuid)
{
    if (!view)
        return nullptr;
    if (uuid.isEmpty())
        return view->rootInstance();
    auto* group = qobject_cast<SystemViewBaseGroupInstance*>(view->getInstanceByUuid(uuid));
    if (!group)
        qWarning() << "Instance" << uuid << "does not exist in SystemView" << view->uuid();
    return group;
}

// The view holding the instance: the one it knows, else the view of the open document that has
// it registered; null when none does.
inline SystemView* viewOf(SystemViewBaseInstance* instance)
{
    if (!instance)
        return nullptr;
    if (instance->systemView())
        return instance->systemView();
    if (SystemDocument* document = SystemDocumentHandler::instance()->document()) {
        for (SystemView* view : document->systemViews()) {
            if (view->getInstanceByUuid(instance->uuid()) == instance)
                return view;
        }
    }
    return nullptr;
}

// The uuid of the group holding the instance; empty for the root group.
inline QString parentGroupUuid(SystemViewBaseInstance* instance)
{
    auto* parent = qobject_cast<SystemViewBaseGroupInstance*>(instance->parent());
    if (!parent || qobject_cast<SystemViewRootInstance*>(parent))
        return {};
    return parent->uuid();
}

} // namespace SystemViewLookup
