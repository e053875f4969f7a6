/*
 * Publishes the timeline's types to QML under one URI, at version 1.0. Two templates wrap Qt's
 * registration calls, so registerQmlTypes() supplies just a C++ type and its QML name. QML can use
 * these names once that method has run, so it must run before QML importing the module is loaded.
 */
#include "eventstimeline/eventstimelinemodule.h"

#include <QQmlEngine>

#include "eventstimeline/eventstimeline.h"

namespace {

const char* const TIMELINE_QML_URI = "RuvideviArbelo";

// T needs a static qmlSingleton function with the signature Qt expects of a singleton provider.
// Registering doesn't build the object; the QML engine calls the provider when the singleton is
// first needed.
template <typename T>
void registerTimelineSingleton(const char* name)
{
    qmlRegisterSingletonType<T>(TIMELINE_QML_URI, 1, 0, name, &T::qmlSingleton);
}

// QML can name such a type, for instance for a property, but can't instantiate it; an attempt
// fails with the text given here.
template <typename T>
void registerInternalClass(const char* name)
{
    qmlRegisterUncreatableType<T>(TIMELINE_QML_URI, 1, 0, name, QStringLiteral("Internal class"));
}

} // namespace

void EventsTimelineModule::registerQmlTypes()
{
    registerTimelineSingleton<ConditionType>("ConditionType");
    registerTimelineSingleton<EffectType>("EffectType");
    registerTimelineSingleton<EventExecutionState>("EventExecutionState");
    registerTimelineSingleton<Operator>("Operator");
    registerTimelineSingleton<Temporality>("Temporality");
    registerTimelineSingleton<TimelineItemType>("TimelineItemType");

    registerInternalClass<AbstractLine>("AbstractLine");
    registerInternalClass<AbstractTimelineInstance>("AbstractTimelineInstance");
    registerInternalClass<AbstractTimelineItem>("AbstractTimelineItem");
    registerInternalClass<Condition>("Condition");
    registerInternalClass<Effect>("Effect");
    registerInternalClass<Event>("Event");
    registerInternalClass<EventExecution>("EventExecution");
    registerInternalClass<EventInstance>("EventInstance");
    registerInternalClass<EventLine>("EventLine");
    registerInternalClass<Pattern>("Pattern");
    registerInternalClass<PatternInstance>("PatternInstance");
    registerInternalClass<PatternLine>("PatternLine");
    registerInternalClass<ReferenceEvent>("ReferenceEvent");
    registerInternalClass<ReferenceEventInstance>("ReferenceEventInstance");
    registerInternalClass<ReferenceEventLine>("ReferenceEventLine");
    registerInternalClass<ServiceEffect>("ServiceEffect");
    registerInternalClass<ServiceEffectArgument>("ServiceEffectArgument");
    registerInternalClass<Timeline>("Timeline");
    registerInternalClass<Triggering>("Triggering");

    // Unlike the classes above, this one can be instantiated from QML, so it needs a constructor
    // callable without arguments.
    qmlRegisterType<MappingEffectAgentSortFilter>(TIMELINE_QML_URI, 1, 0, "MappingEffectAgentSortFilter");
}
