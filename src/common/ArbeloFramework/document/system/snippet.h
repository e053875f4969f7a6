#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "document/jsondocumenterror.h"

class QXmlStreamAttributes;

// A named piece of script code of the library, built in (read from the framework's resources, not
// editable) or made by the user. Its JSON form is {"uuid", "name", "code"}; its XML form a "snippet"
// element (attributes "name" and "uuid") holding one "code" element.
class Snippet : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(bool isPredefined READ isPredefined CONSTANT)
    Q_PROPERTY(bool isEditable READ isEditable CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(QJsonObject data READ data CONSTANT)

public:
    static const QString JSON_KEY_UUID;
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_CODE;
    static const QString DATA_KEY_SNIPPET;
    static const QString DEFAULT_NAME;

    Snippet(const QString& uuid, const QString& name, const QString& code, bool isPredefined, QObject* parent);

    QString uuid() const { return _uuid; }
    bool isPredefined() const { return _isPredefined; }
    bool isEditable() const { return !_isPredefined; }
    QString name() const { return _name; }
    void setname(const QString& name);
    QString code() const { return _code; }
    void setcode(const QString& code);
    // {"snippet": uuid}: how a tool instance refers to this snippet.
    QJsonObject data() const { return _data; }

    static QString cleanName(const QString& name);
    static QString basicExampleCode();

    QJsonObject exportToJson(bool withUuid) const;
    bool exportToJsonFile(const QString& filePath, bool withUuid) const;
    QByteArray exportToXml(bool withUuid) const;
    bool exportToXmlFile(const QString& filePath, bool withUuid) const;

    // Readers; a non-empty uuid is used in place of the one of the file. Null on failure.
    static Snippet* fromJson(const QJsonObject& json, bool isPredefined, const QString& uuid,
                             QList<JsonDocumentError>* errors, const QString& path);
    static Snippet* fromJson(const QString& filePath, QStringList* errors, bool isPredefined, const QString& uuid);
    static Snippet* fromXml(const QString& filePath, QStringList* errors, bool isPredefined, const QString& uuid);

    // Whether tool data refers to the snippet ("snippet" equal to the uuid, ignoring letter case).
    // The static form with a uuid may run on any thread.
    bool isReferencedByData(const QJsonObject& data) const;
    static bool isReferencedByData(const QString& uuid, const QJsonObject& data);
    static bool isReferencedByData(Snippet* snippet, const QJsonObject& data);

    static bool areSame(Snippet* snippet1, Snippet* snippet2);
    static bool areSame(Snippet* snippet, const QJsonObject& json);
    static bool haveSameCode(Snippet* snippet, const QJsonObject& json);

Q_SIGNALS:
    void nameChanged();
    void codeChanged();

private:
    static QString _getJsonAttributeValueAsString(const QJsonObject& json, const QString& key);
    static QString _getXmlAttributeValueAsString(const QXmlStreamAttributes& attributes, const QString& name);

    const QString _uuid;
    const bool _isPredefined;
    QString _name;
    QString _code;
    QJsonObject _data;
};
