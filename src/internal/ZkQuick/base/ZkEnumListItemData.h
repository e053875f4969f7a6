#pragma once

#include <QObject>
#include <QString>

// One row of an enum list model: an enumerator's key, value and display name.
class ZkEnumListItemData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(int value READ value CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    ZkEnumListItemData(const QString& key, int value, const QString& name, QObject* parent = nullptr);

    QString key() const { return _key; }
    int value() const { return _value; }
    QString name() const { return _name; }

private:
    QString _key;
    int _value;
    QString _name;
};
