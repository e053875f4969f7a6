/*
 * Describes a call to an agent's service as an effect, and edits, saves and performs it. Two
 * argument lists stand side by side: one is saved and sent, the other is a working copy for
 * editing, filled either with the defaults of a service or from the first list. An effect read
 * from JSON knows just names, and apply() does nothing until an instance and a service are bound.
 * It then hands the bound arguments as pairs of type and value to the static callService, which
 * builds the native argument list, makes the call and frees the list.
 */
#include "eventstimeline/serviceeffect.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QtDebug>

#include <climits>
#include <cmath>

#include <ruvidevi.h>

#include "eventstimeline/timelinejson.h"
#include "global/ioenums.h"

// --- Argument ---------------------------------------------------------------------------------

ServiceEffectArgument::ServiceEffectArgument(ServiceArgument* argument, QObject* parent)
    : QObject(parent)
{
    // The QML engine must not collect an argument that a view has reached through a model; the
    // effect holding it deletes it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    if (!argument) {
        return;
    }
    _argumentName = argument->name();
    // The argument has to be set before _typeChanged() runs, as the default value is chosen from
    // its type. The direct call gives the first default; the connection replaces the value again
    // whenever the type changes.
    setargument(argument);
    connect(argument, &ServiceArgument::valueTypeChanged, this, &ServiceEffectArgument::_typeChanged);
    _typeChanged();
}

ServiceEffectArgument::ServiceEffectArgument(const QString& argumentName, QObject* parent)
    : QObject(parent)
{
    _argumentName = argumentName;
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

void ServiceEffectArgument::_typeChanged()
{
    // Emptied first, so that a type without a default below, or a missing argument, does not keep
    // a value of the former type.
    setvalue(QVariant());
    if (!_argument) {
        return;
    }
    switch (_argument->valueType()) {
    case IOValueType::INTEGER:
    case IOValueType::DOUBLE:
        setvalue(0);
        break;
    case IOValueType::STRING:
        setvalue(QString(QLatin1String("")));
        break;
    case IOValueType::BOOL:
        setvalue(false);
        break;
    case IOValueType::DATA:
        // One zero byte in hexadecimal. An empty text would be refused by callService.
        setvalue(QStringLiteral("00"));
        break;
    default:
        break;
    }
}

// --- Effect -----------------------------------------------------------------------------------

ServiceEffect::ServiceEffect(const QString& agentName, const QString& serviceName,
                             const QList<ServiceEffectArgument*>& arguments, QObject* parent)
    : Effect(parent)
{
    _agentName = agentName;
    _serviceName = serviceName;
    _arguments.appendRows(arguments);
    settype(EffectType::SERVICE);
    // The label is made of both names, so a change of either one rebuilds it. It stays unset until
    // both the instance and the service are there.
    connect(this, &ServiceEffect::instanceChanged, this, &ServiceEffect::_updateShortLabel);
    connect(this, &ServiceEffect::systemViewServiceChanged, this, &ServiceEffect::_updateShortLabel);
    _updateShortLabel();
}

ServiceEffect::ServiceEffect(SystemViewClassInstance* instance, SystemViewService* service,
                             const QList<ServiceEffectArgument*>& arguments, QObject* parent)
    : ServiceEffect(instance ? instance->name() : QString(), service ? service->name() : QString(), arguments, parent)
{
    // Set after the delegated constructor has made its connections, so that these changes reach
    // the label.
    setinstance(instance);
    setsystemViewService(service);
}

ServiceEffect::~ServiceEffect()
{
    _arguments.deleteAllItems();
    _editionArguments.deleteAllItems();
}

void ServiceEffect::_updateShortLabel()
{
    if (!_instance || !_systemViewService) {
        _setLabel(false, {});
        return;
    }
    _setLabel(true, tr("call %1.%2").arg(_instance->name(), _systemViewService->name()));
}

void ServiceEffect::replaceArguments(const QList<ServiceEffectArgument*>& arguments)
{
    // The old arguments are deleted before the new ones are added, so the list passed in must not
    // contain an object this effect already holds.
    _arguments.deleteAllItems();
    _arguments.appendRows(arguments);
}

void ServiceEffect::populateEditionArguments(SystemViewService* service)
{
    _editionArguments.deleteAllItems();
    if (!service || !service->service()) {
        return;
    }
    QList<ServiceEffectArgument*> copies;
    for (ServiceArgument* argument : service->service()->argumentsList()) {
        if (argument) {
            // The constructor gives the copy the default value of its type, so a newly chosen
            // service starts from defaults and not from the values of the previous one.
            copies.append(new ServiceEffectArgument(argument));
        }
    }
    _editionArguments.appendRows(copies);
}

void ServiceEffect::copyArgumentsForEdition()
{
    _editionArguments.deleteAllItems();
    QList<ServiceEffectArgument*> copies;
    for (ServiceEffectArgument* argument : _arguments.toList()) {
        if (!argument) {
            continue;
        }
        // Building the copy from the bound argument sets a default value, hence the value is
        // copied afterwards.
        auto* copy = new ServiceEffectArgument(argument->argument());
        copy->setvalue(argument->value());
        copies.append(copy);
    }
    _editionArguments.appendRows(copies);
}

ServiceEffect* ServiceEffect::loadFrom(const QJsonObject& json, QList<JsonDocumentError>&)
{
    QList<ServiceEffectArgument*> arguments;
    for (const QJsonValue& element : json.value(QStringLiteral("arguments")).toArray()) {
        const QJsonObject object = element.toObject();
        auto* argument = new ServiceEffectArgument(object.value(QStringLiteral("name")).toString());
        argument->setvalue(TimelineJson::storedValue(object.value(QStringLiteral("value")), QString()));
        arguments.append(argument);
    }
    // Nothing is bound here: instance and service stay null, and the names are kept for binding
    // later and for saving again.
    auto* effect = new ServiceEffect(json.value(QStringLiteral("agent")).toString(),
                                     json.value(QStringLiteral("service")).toString(), arguments);
    effect->setorder(TimelineJson::integer(json.value(QStringLiteral("order")), -1));
    return effect;
}

QJsonObject ServiceEffect::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), timelineEnumKey<EffectType>(EffectType::SERVICE));
    json.insert(QStringLiteral("order"), order());
    // An unbound effect keeps the names it was given.
    json.insert(QStringLiteral("agent"), _instance ? _instance->name() : _agentName);
    json.insert(QStringLiteral("service"), _systemViewService ? _systemViewService->name() : _serviceName);
    QJsonArray arguments;
    for (ServiceEffectArgument* argument : _arguments.toList()) {
        if (!argument) {
            continue;
        }
        QJsonObject object;
        // A bound argument is saved under its present name, so a renamed one does not go back to
        // the name it was read with.
        object.insert(QStringLiteral("name"), argument->argument() ? argument->argument()->name()
                                                                   : argument->argumentName());
        // Saved as text whatever the type: 5 becomes "5" and false becomes "false". callService
        // converts from such text when sending.
        object.insert(QStringLiteral("value"), argument->value().toString());
        arguments.append(object);
    }
    json.insert(QStringLiteral("arguments"), arguments);
    return json;
}

void ServiceEffect::apply()
{
    if (!_instance || !_systemViewService) {
        return;
    }
    QList<QPair<int, QVariant>> arguments;
    for (ServiceEffectArgument* argument : _arguments.toList()) {
        // An unbound argument has no type to convert its value to, so it is left out.
        if (argument && argument->argument()) {
            arguments.append({int(argument->argument()->valueType()), argument->value()});
        }
    }
    callService(_instance->name(), _systemViewService->name(), arguments);
}

void ServiceEffect::callService(const QString& agentName, const QString& serviceName,
                                const QList<QPair<int, QVariant>>& arguments)
{
    // Grows by one typed value at a time. The early returns below free what was built so far, so a
    // value that cannot be converted stops the whole call.
    omb_service_arg_t* list = nullptr;
    for (const auto& [type, value] : arguments) {
        switch (type) {
        case IOValueType::INTEGER:
        case IOValueType::DOUBLE: {
            // A value that is no number ("-", "." or an empty one) is not sent as 0 or NaN.
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            const bool isInteger = type == IOValueType::INTEGER;
            // Tested before the cast, because converting a double outside the range of int is
            // undefined. For an integer, "3.0" passes as 3, while 2.5 is not whole and 3000000000
            // is above INT_MAX; a double just has to be finite.
            if (!isNumber || !std::isfinite(number)
                || (isInteger && (number != std::trunc(number) || number < INT_MIN || number > INT_MAX))) {
                qWarning() << "Conversion from" << value.toString() << "to" << (isInteger ? "an integer" : "a double")
                           << "failed. Service not send.";
                omb_service_args_destroy(&list);
                return;
            }
            if (isInteger) {
                omb_service_args_add_int(&list, int(number));
            } else {
                omb_service_args_add_double(&list, number);
            }
            break;
        }
        case IOValueType::STRING:
            omb_service_args_add_string(&list, value.toString().toUtf8().constData());
            break;
        case IOValueType::BOOL:
            omb_service_args_add_bool(&list, value.toBool());
            break;
        case IOValueType::DATA: {
            // Typed on several lines, a data value's line breaks are no part of it.
            QString text = value.toString().remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
            // A lone 0 is taken as one zero byte; the length test below would refuse it for its
            // odd number of digits.
            if (text == QLatin1String("0")) {
                text = QStringLiteral("00");
            }
            // Two digits make a byte, so "ABC" is refused and not padded.
            if (text.isEmpty() || text.size() % 2 != 0) {
                qWarning() << "Conversion from string to bytes failed. Service not send.";
                omb_service_args_destroy(&list);
                return;
            }
            QByteArray bytes = TimelineJson::bytesOfHexText(text);
            if (bytes.isEmpty()) {
                qWarning() << "Data is empty. Service not send.";
                omb_service_args_destroy(&list);
                return;
            }
            omb_service_args_add_data(&list, bytes.data(), size_t(bytes.size()));
            break;
        }
        default:
            qWarning() << "Service cannot has an Impulsion as argument" << "virtual void ServiceEffect::apply()";
            break;
        }
    }
    // The temporary UTF-8 arrays live until the end of this statement, so their pointers hold
    // during the call. Without arguments the list is still null, and null is passed in place of
    // its address.
    omb_service_call(agentName.toUtf8().constData(), serviceName.toUtf8().constData(), list ? &list : nullptr,
                     nullptr);
    omb_service_args_destroy(&list);
}
