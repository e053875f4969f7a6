/*
 * Reads the metadata of plug-in candidates and switches them between loaded and unloaded. Both
 * kinds pass through _readMetaData, which accepts a candidate by its interface id before anything
 * of it is run; the factory functions return null for the others. For a file, load, unload and
 * instance drive a QPluginLoader, while for a compiled-in plug-in they move a flag, since its code
 * is already present. The order is factory, load, instance, unload, and instance returns null
 * outside the loaded state.
 */
#include "plugins/plugininfo.h"

#include <QJSEngine>
#include <QJsonObject>
#include <QtDebug>

namespace {
// The signatures that begin the messages of loading, written the same whatever the compiler.
const char* const DYNAMIC_LOAD_SIGNATURE = "virtual bool DynamicPluginInfo::load()";
// Kept in step with the method it names by hand: renaming the method does not change the log text.
const char* const DYNAMIC_UNLOAD_SIGNATURE = "virtual bool DynamicPluginInfo::unload()";
const char* const DYNAMIC_INSTANCE_SIGNATURE = "virtual QObject *DynamicPluginInfo::instance()";
const char* const STATIC_INSTANCE_SIGNATURE = "virtual QObject *StaticPluginInfo::instance()";
} // namespace

// Ids are compared as whole strings, version included: an id ending in "/1.1" is not accepted
// because the same id ending in "/1.0" is listed.
const QStringList PluginInfo::SUPPORTED_IIDS = {
    QStringLiteral("io.tessmark.ArbeloModulePluginInterface/1.0"),
    QStringLiteral("com.ruvidevi.arbelo.LibraryQMLPlugin/1.0"),
    QStringLiteral("com.ruvidevi.arbelo.LibraryQWidgetPlugin/1.0"),
    QStringLiteral("com.ruvidevi.ArbeloClassPluginInterface/1.0"),
    QStringLiteral("com.ruvidevi.ArbeloRequirementPluginInterface/1.0"),
    QStringLiteral("com.ruvidevi.arbelo.SystemViewClassPlugin/1.0"),
    QStringLiteral("com.ruvidevi.arbelo.SystemViewToolPlugin/1.0"),
    QStringLiteral("com.ruvidevi.arbelo.SystemViewGroupToolPlugin/1.0"),
};
// IID and className are top-level keys that Qt writes into the metadata; the remaining keys are
// looked up in the nested "MetaData" object, which holds the plug-in's own JSON.
const QString PluginInfo::METADATA_IID = QStringLiteral("IID");
const QString PluginInfo::METADATA_CLASSNAME = QStringLiteral("className");
const QString PluginInfo::METADATA_NAME = QStringLiteral("name");
const QString PluginInfo::METADATA_VERSION = QStringLiteral("version");
const QString PluginInfo::METADATA_DESCRIPTION = QStringLiteral("description");
const QString PluginInfo::METADATA_COPYRIGHT = QStringLiteral("copyright");

PluginInfo::PluginInfo(bool isDynamic, QObject* parent)
    : QObject(parent)
    , _isDynamic(isDynamic)
{
    // These objects often have no parent, and the QML engine may claim and garbage-collect a
    // parentless QObject handed to it. Explicit C++ ownership prevents that.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

bool PluginInfo::isValidIID(const QString& iid)
{
    return !iid.isEmpty() && SUPPORTED_IIDS.contains(iid);
}

void PluginInfo::_readMetaData(const QJsonObject& metaData)
{
    // Id and class name are stored before the check, so a rejected candidate can still be named in
    // the log. Missing keys read as empty strings, and an empty id is rejected.
    _setiid(metaData.value(METADATA_IID).toString());
    _setclassName(metaData.value(METADATA_CLASSNAME).toString());
    if (!isValidIID(_iid))
        return;
    _setIsValidCandidate(true);
    const QJsonObject own = metaData.value(QStringLiteral("MetaData")).toObject();
    _setname(own.value(METADATA_NAME).toString());
    _setversion(own.value(METADATA_VERSION).toString());
    _setdescription(own.value(METADATA_DESCRIPTION).toString());
    _setcopyright(own.value(METADATA_COPYRIGHT).toString());
}

// Generates a setter that stores the value first and signals second, so a slot reading the
// property sees the new value. Setting an equal value emits nothing.
#define ARBELO_PLUGIN_INFO_SETTER(Name, Type)                                                                \
    void PluginInfo::_set##Name(Type value)                                                                  \
    {                                                                                                        \
        if (_##Name != value) {                                                                              \
            _##Name = value;                                                                                 \
            Q_EMIT Name##Changed();                                                                          \
        }                                                                                                    \
    }

ARBELO_PLUGIN_INFO_SETTER(isLoaded, bool)
ARBELO_PLUGIN_INFO_SETTER(iid, const QString&)
ARBELO_PLUGIN_INFO_SETTER(className, const QString&)
ARBELO_PLUGIN_INFO_SETTER(name, const QString&)
ARBELO_PLUGIN_INFO_SETTER(version, const QString&)
ARBELO_PLUGIN_INFO_SETTER(description, const QString&)
ARBELO_PLUGIN_INFO_SETTER(copyright, const QString&)
#undef ARBELO_PLUGIN_INFO_SETTER

// --- Plug-in files ----------------------------------------------------------------------------

DynamicPluginInfo::DynamicPluginInfo(const QString& filePath, QObject* parent)
    : PluginInfo(true, parent)
{
    // Stored before the loader sees it, because the loader's own file name becomes empty when the
    // file cannot be found.
    _setFilePath(filePath);
    _loader.setFileName(filePath);
    if (_loader.fileName().isEmpty()) {
        qWarning() << Q_FUNC_INFO << "warning: can not open file" << filePath;
        return;
    }
    // Only the metadata: the library itself is not loaded.
    _readMetaData(_loader.metaData());
    if (!isValidCandidate())
        qInfo() << Q_FUNC_INFO << "warning: plugin ignored - IID is not supported (IID = " << iid() << ") file="
                << filePath;
}

DynamicPluginInfo* DynamicPluginInfo::fromFile(const QString& filePath)
{
    auto* info = new DynamicPluginInfo(filePath, nullptr);
    if (info->isValidCandidate())
        return info;
    // Nothing has been loaded at this point, so deleting the object is all the cleanup needed.
    delete info;
    return nullptr;
}

bool DynamicPluginInfo::load()
{
    if (!isValidCandidate()) {
        qWarning() << DYNAMIC_LOAD_SIGNATURE << "warning: can not load an invalid plugin (IID is not supported: IID=" << iid()
                   << ") file=" << filePath();
        return false;
    }
    // False here means "not loaded by this call", so a caller cannot tell it from a failure
    // without asking isLoaded().
    if (isLoaded())
        return false;
    if (!_loader.load()) {
        qCritical() << DYNAMIC_LOAD_SIGNATURE << "error: could not load plugin" << filePath() << ":" << _loader.errorString();
        return false;
    }
    _setisLoaded(true);
    return true;
}

bool DynamicPluginInfo::unload()
{
    if (!isLoaded())
        return false;
    // Qt refuses to unload while another loader still uses the library; the flag then stays true,
    // matching the real state. On success Qt deletes the root object, so pointers to it must be
    // dropped beforehand.
    if (!_loader.unload()) {
        qCritical() << DYNAMIC_UNLOAD_SIGNATURE << "error: failed to unload plugin" << filePath() << ":" << _loader.errorString();
        return false;
    }
    _setisLoaded(false);
    return true;
}

QObject* DynamicPluginInfo::instance()
{
    // Needed because QPluginLoader::instance() would load the library by itself, leaving the flag
    // at false.
    if (!isLoaded()) {
        qWarning() << DYNAMIC_INSTANCE_SIGNATURE << "warning: plugin" << name() << "is not loaded - file=" << filePath();
        return nullptr;
    }
    return _loader.instance();
}

// --- Plug-ins compiled into the framework -----------------------------------------------------

StaticPluginInfo::StaticPluginInfo(const QStaticPlugin& plugin, QObject* parent)
    : PluginInfo(false, parent)
{
    _readMetaData(plugin.metaData());
    // The list holds one entry for a supported plug-in and none otherwise.
    if (isValidCandidate())
        _plugin.append(plugin);
}

StaticPluginInfo* StaticPluginInfo::fromStaticPlugin(const QStaticPlugin& plugin)
{
    auto* info = new StaticPluginInfo(plugin, nullptr);
    if (info->isValidCandidate())
        return info;
    delete info;
    return nullptr;
}

bool StaticPluginInfo::load()
{
    if (!isValidCandidate() || isLoaded())
        return false;
    // The code is linked in already, so loading changes the flag and its signal alone.
    _setisLoaded(true);
    return true;
}

bool StaticPluginInfo::unload()
{
    if (!isLoaded())
        return false;
    // The root object is not destroyed here: after a reload, instance() hands out the same object,
    // with whatever state it kept.
    _setisLoaded(false);
    return true;
}

QObject* StaticPluginInfo::instance()
{
    if (!isLoaded() || _plugin.isEmpty()) {
        qWarning() << STATIC_INSTANCE_SIGNATURE << "warning: static plugin" << name() << "is not loaded";
        return nullptr;
    }
    return _plugin.first().instance();
}
