#pragma once

#include <QObject>
#include <QString>

class SystemViewIO;

// A link of a view from an output to an input.
class SystemViewLink : public QObject
{
    Q_OBJECT

public:
    SystemViewLink(const QString& uuid, SystemViewIO* source, SystemViewIO* destination, QObject* parent = nullptr);

    QString uuid() const { return _uuid; }
    SystemViewIO* source() const { return _source; }
    SystemViewIO* destination() const { return _destination; }

private:
    QString _uuid;
    SystemViewIO* _source;
    SystemViewIO* _destination;
};
