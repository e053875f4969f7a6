/*
 * Ties the application's plug-in interface to one shared model, the EventsTimeline singleton.
 * Loading takes two steps: loadFromJson fills the model, then onSystemDocumentReady renews the
 * references of its events and patterns. Each window gets a controller of its own, while the model
 * and its player are common to them all, so stopping the timer here stops it for every window.
 */
#include "eventstimelineplugin.h"

#include <QQmlEngine>

#include "eventstimeline/condition.h"
#include "eventstimeline/effect.h"
#include "eventstimeline/event.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/pattern.h"
#include "eventstimelinemoduleview.h"
#include "global/reservedagentandtoolfamilies.h"
#include "timelinebackgrounditem.h"
#include "timelineframerate.h"
#include "timelineinstancespan.h"

EventsTimelinePlugin::EventsTimelinePlugin(QObject* parent)
    : ArbeloModulePlugin(parent)
{
    setname(QStringLiteral("Events & Timeline"));
    setmodulesMenuLabel(tr("Events & Timeline"));
    setmodulesMenuIcon(QUrl(QStringLiteral("qrc:/resources/EventsTimeline/EventsTimelineLogo.svg")));
    setqmlItemUrl(QUrl(QStringLiteral("qrc:/qml/EventsTimeline/Main.qml")));
    // QML resolves only types registered before a file importing them is loaded, hence the call at
    // construction, ahead of any window.
    _registerQmlTypes();
}

QString EventsTimelinePlugin::uuid() const
{
    return ReservedExtensions::EVENTS_AND_TIMELINE;
}

QJsonObject EventsTimelinePlugin::exportToJson() const
{
    return EventsTimeline::instance()->exportToJson();
}

void EventsTimelinePlugin::loadFromJson(const QJsonObject& json, QList<JsonDocumentError>& errors)
{
    EventsTimeline::instance()->loadFrom(json, errors);
}

void EventsTimelinePlugin::onSystemDocumentReady()
{
    EventsTimeline* model = EventsTimeline::instance();
    for (Event* event : model->events()) {
        if (!event)
            continue;
        for (Effect* effect : event->effects())
            model->updateEffectReferences(effect);
        for (Condition* condition : event->conditions())
            model->updateConditionsReferences(condition);
    }
    // A pattern needs two passes: its own references, then those of its reference event lines.
    for (Pattern* pattern : model->patterns()) {
        if (!pattern)
            continue;
        model->updatePatternReferences(pattern);
        model->updateReferenceEventLinesReferences(pattern);
    }
    // Safe to repeat: a document without the section gets "Timeline_1", and a second ready call
    // adds nothing.
    model->createDefaultTimelineIfNeeded();
    model->refreshAgentListModel();
}

void EventsTimelinePlugin::onSystemDocumentCleared()
{
    EventsTimeline::instance()->stopTimer();
    EventsTimeline::instance()->clear();
}

void EventsTimelinePlugin::onSystemSleep()
{
    EventsTimeline::instance()->stopTimer();
}

ArbeloModule* EventsTimelinePlugin::createArbeloModule()
{
    // Created without a parent, so the caller decides its lifetime.
    return new EventsTimelineModuleView();
}

void EventsTimelinePlugin::_registerQmlTypes()
{
    // Module name and version 1.0 must match the import statements of the QML files.
    const char* uri = "EventsTimelineModule";
    // QML may use this type's properties but not instantiate it.
    qmlRegisterUncreatableType<EventsTimelineModuleView>(uri, 1, 0, "EventsTimelineModuleView",
                                                         QStringLiteral("Internal class"));
    qmlRegisterType<EventsPatternsSortFilter>(uri, 1, 0, "EventsPatternsSortFilter");
    qmlRegisterType<EventOrPatternMimeDataItem>(uri, 1, 0, "EventOrPatternMimeDataItem");
    qmlRegisterType<AbstractLineSortFilter>(uri, 1, 0, "AbstractLineSortFilter");
    qmlRegisterType<TimelineBackgroundItem>(uri, 1, 0, "TimelineBackgroundItem");
    qmlRegisterType<TimelineInstanceSpan>(uri, 1, 0, "TimelineInstanceSpan");
    qmlRegisterType<TimelineFrameRate>(uri, 1, 0, "TimelineFrameRate");
    // Qt calls the provider when an engine first needs the singleton, not here.
    qmlRegisterSingletonType<EventsTimeline>(uri, 1, 0, "EventsTimeline", &EventsTimeline::qmlSingleton);
}
