// The implicit tags of an IO on a group border: the identities of the IOs it stands for.
#include "document/system/systemviewbaseio.h"
#include "global/arbeloutils.h"

QString SystemViewIO::_ioToTag(SystemViewBaseIO* io) const
{
    return ArbeloUtils::qobjectAddressToString(io);
}

bool SystemViewIO::hasImplicitTag(SystemViewBaseIO* io) const
{
    return io && !_implicitTags.isEmpty() && _implicitTags.contains(_ioToTag(io));
}

void SystemViewIO::addImplicitTag(SystemViewBaseIO* io)
{
    if (!io)
        return;
    const QString tag = _ioToTag(io);
    if (!_implicitTags.contains(tag))
        _implicitTags.append(tag);
}

void SystemViewIO::removeImplicitTag(SystemViewBaseIO* io)
{
    if (io)
        _implicitTags.removeOne(_ioToTag(io));
}

bool SystemViewIO::isMainImplicitTag(SystemViewBaseIO* io) const
{
    return io && !_implicitTags.isEmpty() && _implicitTags.first() == _ioToTag(io);
}
