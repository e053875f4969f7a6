#pragma once

#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QString>

#include "document/system/boundviews.h"
#include "document/system/detailedtype.h"
#include "document/system/documentsection.h"
#include "global/ioenums.h"

class SystemViewIO;

// One input, output or attribute of an agent: kind, cleaned name, value type, an optional detailed
// type and a muted flag. It is a block of a class page, under the section of its kind.
//
// A detailed type is either shared (one of the library's, owned by the library) or private to the
// IO; setdetailedType says which, and the IO deletes a private one when it stops referring to it.
class IO : public DocumentSectionBlock
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(IOType::Value type READ type NOTIFY typeChanged)
    Q_PROPERTY(IOValueType::Value valueType READ valueType NOTIFY valueTypeChanged)
    Q_PROPERTY(DetailedType* detailedType READ detailedType NOTIFY detailedTypeChanged)

public:
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_TYPE;
    static const QString DEFAULT_INPUT_NAME;
    static const QString DEFAULT_OUTPUT_NAME;
    static const QString DEFAULT_ATTRIBUTE_NAME;

    IO(IOType::Value type, const QString& name, IOValueType::Value valueType, QObject* parent = nullptr);
    ~IO() override;

    static QString cleanName(const QString& name);
    // The section of a kind: "inputs", "outputs", "attributes", empty for any other value.
    static QString sectionOfKind(IOType::Value type);

    QString name() const { return _name; }
    void setname(const QString& name);
    IOType::Value type() const { return _type; }
    IOValueType::Value valueType() const { return _valueType; }
    void setvalueType(IOValueType::Value value);
    QString detailedTypeUuid() const { return _detailedTypeUuid; }
    void setdetailedTypeUuid(const QString& uuid);
    DetailedType* detailedType() const { return _detailedType; }
    bool ownsDetailedType() const { return _ownsDetailedType; }
    // Refers to detailedType (detailedTypeUuid is not touched). takeOwnership makes it private to
    // this IO. A private detailed type that is replaced or dropped is deleted.
    void setdetailedType(DetailedType* detailedType, bool takeOwnership = false);
    // Drops the detailed type (deleting it when private) and clears detailedTypeUuid.
    void resetDetailedType();
    bool isMuted() const { return _isMuted; }
    void setisMuted(bool muted);

    QJsonObject exportToJsonObject() const;
    QHash<QString, QString> exportToCodeGen() const;

    // The instances' IOs bound to this IO (SystemViewIO::setio): told of its name, value type and
    // muted flag changes and of its end (see BoundViews).
    void _bindView(SystemViewIO* view);
    void _unbindView(SystemViewIO* view);

Q_SIGNALS:
    void nameChanged();
    void typeChanged();
    void valueTypeChanged();
    void detailedTypeUuidChanged();
    void detailedTypeChanged();
    void isMutedChanged();
    void recomputeConflicts();

protected:
    virtual void _customExportToJsonObject(QJsonObject& json) const;
    virtual void _customExportToCodeGen(QHash<QString, QString>& dict) const;

private Q_SLOTS:
    void _onnameDestroyed(QObject*) {}
    void _ontypeDestroyed(QObject*) {}
    void _onvalueTypeDestroyed(QObject*) {}
    void _ondetailedTypeUuidDestroyed(QObject*) {}
    void _ondetailedTypeDestroyed(QObject*);
    void _onisMutedDestroyed(QObject*) {}

private:
    // Stops following the current detailed type and deletes it when it is private.
    void _releaseDetailedType();

    QString _name;
    const IOType::Value _type;
    IOValueType::Value _valueType;
    QString _detailedTypeUuid;
    DetailedType* _detailedType = nullptr;
    bool _ownsDetailedType = false;
    bool _isMuted = false;
    BoundViews<SystemViewIO> _views;
};
