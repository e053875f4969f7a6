#include "document/system/systemviewlink.h"

SystemViewLink::SystemViewLink(const QString& uuid, SystemViewIO* source, SystemViewIO* destination, QObject* parent)
    : QObject(parent)
    , _uuid(uuid)
    , _source(source)
    , _destination(destination)
{
}
