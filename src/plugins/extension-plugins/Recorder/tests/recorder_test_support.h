#pragma once

// What the record-and-replay plug-in's test and benchmark share: the recorder's class plug-in
// loaded from its file, a recorder class instance placed in a view with a given command line, and
// CSV record files made up and read back line by line.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "recorder.h"
#include "recorderinstance.h"
#include "recordermodule.h"

namespace RecorderTest {

// The recorder's class plug-in, loaded from its file through the plug-in manager as the editor does.
inline BaseArbeloSystemViewPlugin* recorderClassPlugin()
{
    static QTemporaryDir folder;
    static BaseArbeloSystemViewPlugin* plugin = [] {
        QFile::copy(QStringLiteral(RECORDERAGENTPLUG_FILE), folder.filePath("librecorderagentplug.so"));
        PluginManager::instance()->addPluginPath(folder.path());
        PluginManager::instance()->initPlugins();
        PluginManager::instance()->loadPlugins();
        return PluginManager::instance()->getSystemViewClassPlugin(ReservedAgentAndToolFamilies::RECORDER_CLASS_UUID);
    }();
    return plugin;
}

// A recorder class instance placed in the view with that command line on the editor's host, and
// the recorder instance the module made for it (null when none).
inline RecorderInstance* place(SystemView* view, RecorderModule* module, const QString& name,
                               const QString& commandLine)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    auto* plugin = qobject_cast<ArbeloSystemViewClassPlugin*>(recorderClassPlugin());
    if (!plugin || !document)
        return nullptr;
    SystemViewClassInstance* instance =
        view->createInstanceFromClass(document, plugin->classObject(), false, QString(), true, name);
    auto* controller = qobject_cast<SystemViewInternalAgentController*>(plugin->createController(document, instance));
    instance->setcontroller(controller);
    controller->attachToArbelo();
    EncounteredAgentsOnHost* host = instance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    if (!host || host->agents().isEmpty())
        return nullptr;
    host->updateEncounteredAgentInfoCommandLine(host->agents().first(), commandLine);
    view->addInstance(instance);
    Recorder* recorder = module->_getRecorderByName(name);
    if (!recorder || recorder->instanceList().isEmpty())
        return nullptr;
    RecorderInstance* recorderInstance = recorder->instanceList().first();
    // Options are read when the instance is made: read them again from the line just set.
    recorderInstance->onEncounteredAgentsOnHostCreated(host, host->agents().first());
    return recorderInstance;
}

// A header, the snapshot markers and `events` lines "<uuid>;<time>;gen;n;1;;<value>", with a text
// value holding separators, quotes and a line feed every thousand lines.
inline QByteArray csvFile(int events)
{
    QByteArray content = "uuid;relative_time_us;agent;source;type;omb_timestamp;value\n";
    auto uuid = [](int i) { return QByteArray::number(0x10000000 + i, 16) + "-7a3b-11ef-8000-0242ac120002"; };
    content += uuid(0) + ";0;SNAPSHOT;SNAPSHOT_BEGIN;0;;\n";
    content += uuid(1) + ";0;SNAPSHOT;SNAPSHOT_END;0;;\n";
    for (int i = 0; i < events; ++i) {
        const QByteArray time = QByteArray::number(1000 + qint64(i) * 40);
        if (i % 1000 == 7)
            content += uuid(i + 2) + ";" + time + ";gen;s;3;;\"a;\"\"\nb\"\n";
        else
            content += uuid(i + 2) + ";" + time + ";gen;n;1;;" + QByteArray::number(i) + "\n";
    }
    return content;
}

// The CSV lines of a text, without their ends (line feeds inside quotes stay).
inline QList<QByteArray> csvLines(const QByteArray& content)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    QList<QByteArray> lines;
    while (!buffer.atEnd()) {
        QByteArray line = RecorderInstance::readCsvLines(buffer, 1);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines << line;
    }
    return lines;
}

} // namespace RecorderTest
