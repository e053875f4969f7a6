/*
 * Sets up the extension's menu entry and QML types, locates the recorder program, and creates a
 * controller for each window. The program path is worked out once, in the constructor, and handed
 * to each controller, so a program installed later is not noticed by an existing plugin. Saving,
 * loading and clearing all go to the one shared RecorderModuleData, so the windows have no
 * document data of their own here.
 */
#include "recorderplugin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QQmlEngine>

#include "global/reservedagentandtoolfamilies.h"
#include "recorder.h"
#include "recordercore.h"
#include "recorderinstance.h"
#include "recordermodule.h"
#include "recorderrecord.h"

RecorderPlugin::RecorderPlugin(QObject* parent)
    : ArbeloModulePlugin(parent)
{
    setname(QStringLiteral("Record & Replay"));
    setmodulesMenuLabel(tr("Record & Replay"));
    setmodulesMenuIcon(QUrl(QStringLiteral("qrc:/resources/RecordAndReplay/logo.svg")));
    setqmlItemUrl(QUrl(QStringLiteral("qrc:/qml/RecordAndReplay/main.qml")));
    _registerQmlTypes();
    // applicationDirPath() needs an application object; without one the path stays empty.
    if (QCoreApplication::instance()) {
        const QFileInfo program(QCoreApplication::applicationDirPath()
                                + QStringLiteral("/../agents/ombRecorder/ombRecorder"));
        // With the application in /opt/app/bin, this gives
        // /opt/app/agents/ombRecorder/ombRecorder, with ".." and symbolic links resolved.
        _recorderProgramPath = program.exists() ? program.canonicalFilePath() : QString();
    }
}

RecorderPlugin::~RecorderPlugin() = default;

QString RecorderPlugin::uuid() const
{
    return ReservedExtensions::RECORD_AND_REPLAY;
}

QJsonObject RecorderPlugin::exportToJson() const
{
    return RecorderModuleData::instance()->exportToJson();
}

void RecorderPlugin::loadFromJson(const QJsonObject& section, QList<JsonDocumentError>& errors)
{
    RecorderModuleData::instance()->loadFromJson(section, errors);
}

void RecorderPlugin::onSystemDocumentCleared()
{
    RecorderModuleData::instance()->clear();
}

ArbeloModule* RecorderPlugin::createArbeloModule()
{
    return new RecorderModule(_recorderProgramPath);
}

void RecorderPlugin::_registerQmlTypes()
{
    const char* uri = "RecordAndReplay";
    qmlRegisterSingletonType<RecorderUtils>(uri, 1, 0, "RecorderUtils", [](QQmlEngine*, QJSEngine*) -> QObject* {
        // The engine would otherwise own the object returned here and delete it on its own
        // destruction, while C++ code still reaches it through instance().
        QQmlEngine::setObjectOwnership(RecorderUtils::instance(), QQmlEngine::CppOwnership);
        return RecorderUtils::instance();
    });
    qmlRegisterSingletonType<RecorderTimeFormat>(uri, 1, 0, "RecorderTimeFormat",
                                                 &RecorderTimeFormat::qmlSingleton);
    // The error text QML shows when it tries to create one of these types, whose objects come from
    // C++ only.
    const QString reason = QStringLiteral("Internal class");
    qmlRegisterUncreatableType<RecorderModule>(uri, 1, 0, "RecorderModule", reason);
    qmlRegisterUncreatableType<Recorder>(uri, 1, 0, "Recorder", reason);
    qmlRegisterUncreatableType<RecorderInstance>(uri, 1, 0, "RecorderInstance", reason);
    qmlRegisterUncreatableType<RecorderRecord>(uri, 1, 0, "RecorderRecord", reason);
    qmlRegisterUncreatableType<RecordAgentFilter>(uri, 1, 0, "RecordAgentFilter", reason);
    // Registered as creatable, unlike the types above, so QML can declare its own.
    qmlRegisterType<QmlSortFilterRecords>(uri, 1, 0, "SortFilterRecords");
}
