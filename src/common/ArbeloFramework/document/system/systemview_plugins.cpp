// Instances made from library classes and from system-view plug-ins, with the controllers their
// plug-ins supply.
#include "document/system/class.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"

namespace {
// Takes the three flags over by value when the instance is made, so that the instance answers for
// itself afterwards. The lock flag is not among them: createInstanceFromToolPlugin sets it apart,
// for one of its two kinds of tool.
void copyCapabilities(SystemViewBaseInstance* instance, BaseArbeloSystemViewPlugin* plugin)
{
    instance->setcanOpenCodeGeneration(plugin->canOpenCodeGeneration());
    instance->setcanOpenLibrary(plugin->canOpenLibrary());
    instance->setcanOpenPalette(plugin->canOpenPalette());
}
} // namespace

// Builds the instance in a fixed order: uuid, name, system view, capabilities, controller. An
// instance comes back even when the class has no plug-in or there is no document; it then simply
// has no controller from here.
SystemViewClassInstance* SystemView::createInstanceFromClass(SystemDocument* document, Class* classObject, bool attach,
                                                             const QString& wishedUuid, bool useName,
                                                             const QString& name)
{
    Q_ASSERT(classObject);
    auto* instance = new SystemViewClassInstance(_chooseInstanceUUID(wishedUuid), classObject);
    // With useName false, the name argument is not looked at and the instance keeps the name it
    // was constructed with.
    if (useName) {
        if (instance->isAgent()) {
            // An agent gets the first non-empty text of three: the wished name, the class's
            // default instance name, the class's own name. With an empty wish, no default and a
            // class named "Camera", generateValidAgentName receives "Camera".
            QString wished = name;
            if (wished.isEmpty())
                wished = classObject->defaultInstanceName();
            if (wished.isEmpty())
                wished = classObject->name();
            instance->setname(generateValidAgentName(wished));
        } else {
            // An instance that is not an agent takes the name as given, even an empty one, without
            // fallback or validation.
            instance->setname(name);
        }
    }
    // Set before the plug-in is asked for a controller, so that createController receives an
    // instance that already has its view and its name.
    instance->setsystemView(this);

    // The plug-in is found by the uuid of the class. Without one, the capabilities stay as the
    // constructor left them.
    if (ArbeloSystemViewClassPlugin* plugin = PluginManager::instance()->getSystemViewClassPlugin(classObject->uuid())) {
        copyCapabilities(instance, plugin);
        if (document) {
            // A plug-in may return no controller; the instance is then left without one and is
            // still valid.
            if (SystemViewClassInstanceController* controller = plugin->createController(document, instance)) {
                instance->setcontroller(controller);
                // The cast gives null for a controller of another kind, so the attach request
                // counts for internal agents alone. The controller is set on the instance before
                // it is attached.
                auto* internal = qobject_cast<SystemViewInternalAgentController*>(controller);
                if (attach && internal)
                    internal->attachToArbelo();
            }
        }
    }
    return instance;
}

// Resolves the uuid to a plug-in, then leaves the work to createInstanceFromToolPlugin. The result
// is null when no plug-in has this uuid, so callers must test it.
SystemViewBaseInstance* SystemView::createInstanceForTool(const QString& toolUuid, const QString& wishedUuid,
                                                          bool useDefaultData, const QJsonObject& data)
{
    Q_ASSERT(!toolUuid.isEmpty());
    BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(toolUuid);
    if (!plugin) {
        qWarning() << "Can not create instance - plugin" << toolUuid << "does not exist";
        return nullptr;
    }
    return createInstanceFromToolPlugin(plugin, wishedUuid, useDefaultData, data);
}

SystemViewBaseInstance* SystemView::createInstanceFromToolPlugin(BaseArbeloSystemViewToolPlugin* plugin,
                                                                 const QString& wishedUuid, bool useDefaultData,
                                                                 const QJsonObject& data)
{
    Q_ASSERT(plugin);
    if (!plugin)
        return nullptr;
    // With useDefaultData true, the data argument is ignored in favour of the plug-in's own.
    const QJsonObject toolData = useDefaultData ? plugin->data() : data;
    // The two kinds of tool plug-in differ in the instance class they need and in the lock flag,
    // which the group tool branch does not set.
    if (auto* toolPlugin = qobject_cast<ArbeloSystemViewToolPlugin*>(plugin)) {
        auto* instance = new SystemViewToolInstance(_chooseInstanceUUID(wishedUuid), plugin->uuid(), plugin->name());
        instance->setsystemView(this);
        copyCapabilities(instance, plugin);
        instance->setcanBeLocked(plugin->canBeLocked());
        instance->setdata(toolData, false);
        // Comes last, so that the plug-in builds its controller on an instance that already has
        // its view, capabilities and data.
        instance->setcontroller(toolPlugin->createController(instance));
        return instance;
    }
    if (auto* groupToolPlugin = qobject_cast<ArbeloSystemViewGroupToolPlugin*>(plugin)) {
        auto* instance =
            new SystemViewGroupToolInstance(_chooseInstanceUUID(wishedUuid), plugin->uuid(), plugin->name());
        instance->setsystemView(this);
        copyCapabilities(instance, plugin);
        instance->setdata(toolData, false);
        instance->setcontroller(groupToolPlugin->createController(instance));
        return instance;
    }
    // Reached by a tool plug-in that is neither of the two kinds above. Nothing has been created
    // yet, so there is nothing to release.
    qWarning() << "createInstanceFromToolPlugin failed: unsupported plugin type" << plugin->uuid();
    return nullptr;
}

// Dispatches on the plug-in's real type. A class plug-in does not use useDefaultData or data, and
// a tool plug-in does not use the document.
SystemViewBaseInstance* SystemView::createInstanceFromPlugin(SystemDocument* document,
                                                             BaseArbeloSystemViewPlugin* plugin,
                                                             const QString& wishedUuid, bool useDefaultData,
                                                             const QJsonObject& data)
{
    Q_ASSERT(plugin);
    if (!plugin)
        return nullptr;
    if (auto* classPlugin = qobject_cast<ArbeloSystemViewClassPlugin*>(plugin))
        return createInstanceFromClassPlugin(document, classPlugin, wishedUuid);
    if (auto* toolPlugin = qobject_cast<BaseArbeloSystemViewToolPlugin*>(plugin))
        return createInstanceFromToolPlugin(toolPlugin, wishedUuid, useDefaultData, data);
    qWarning() << "Can not create instance - unsupported plugin type - plugin" << plugin->uuid() << "("
               << plugin->name() << ")";
    return nullptr;
}

SystemViewClassInstance* SystemView::createInstanceFromClassPlugin(SystemDocument* document,
                                                                   ArbeloSystemViewClassPlugin* plugin,
                                                                   const QString& wishedUuid)
{
    Q_ASSERT(plugin && plugin->classObject());
    // Q_ASSERT disappears from builds without assertions, so the same condition is tested again to
    // return null there.
    if (!plugin || !plugin->classObject())
        return nullptr;
    // Asks for attachment and for a name, but passes an empty one: an agent is thus named after
    // the class's default. With a null document no controller is made, so nothing is attached.
    return createInstanceFromClass(document, plugin->classObject(), true, wishedUuid, true, QString());
}
