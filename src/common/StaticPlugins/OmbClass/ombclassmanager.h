#pragma once

#include <QObject>
#include <QVariant>

#include "base/ZkEnumListModel.h"
#include "document/system/detailedtype.h"
#include "global/ioenums.h"
#include "library/qmlsearchsortfilterproxymodel.h"

class QJSEngine;
class QQmlEngine;
class OmbClass;
class OmbClassIO;
class OmbClassReply;
class OmbClassService;
class OmbClassServiceArgument;

// The editing API of the class page for what only the built-in class type has: descriptions of
// IOs, services, replies and arguments, IO constraints and detailed types. Every change of the
// document is an undo command (a macro when one gesture needs several); only the constraint kind
// of an IO without a value yet is set directly. Calls that would build an invalid state (a null
// element, a number that is not one, a range upside down, a pattern that does not compile, a kind
// that does not fit the value type) are logged and refused: they change nothing.
class OmbClassManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkEnumListModel* allDetailedTypeCategories READ allDetailedTypeCategories CONSTANT)

public:
    static OmbClassManager* instance();
    static OmbClassManager* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    AbstractZkEnumListModel* allDetailedTypeCategories() { return &_allDetailedTypeCategories; }

    Q_INVOKABLE void deleteIO(OmbClass* systemClass, OmbClassIO* io);
    Q_INVOKABLE void forceIODescriptionVisible(OmbClassIO* io);
    Q_INVOKABLE void updateIODescription(OmbClass* systemClass, OmbClassIO* io, const QString& description);
    Q_INVOKABLE void forceIOConstraintVisible(OmbClassIO* io);
    Q_INVOKABLE void updateIOConstraintType(OmbClass* systemClass, OmbClassIO* io,
                                            IOConstraintType::Value constraintType);
    Q_INVOKABLE void updateIOConstraintValue(OmbClass* systemClass, OmbClassIO* io, const QVariant& constraintValue);
    // Reads the texts by the IO's constraint kind: a number (MIN, MAX), two numbers (RANGE), a
    // pattern (REGEXP). A text that is no number of the IO's value type reads as 0; a range upside
    // down and a pattern that is empty or does not compile push nothing (with a warning).
    Q_INVOKABLE void updateIOConstraintValue(OmbClass* systemClass, OmbClassIO* io, const QString& constraintValue,
                                             const QString& constraintValueBonus);
    Q_INVOKABLE void forceIODetailedTypeVisible(OmbClassIO* io);
    Q_INVOKABLE void hideIODetailedType(OmbClassIO* io);
    Q_INVOKABLE void forceIODetailedTypeSpecificationVisible(OmbClassIO* io);
    Q_INVOKABLE void updateIODetailedType(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType);
    Q_INVOKABLE void duplicateIODetailedType(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType);
    Q_INVOKABLE void clearIODetailedType(OmbClass* systemClass, OmbClassIO* io);
    Q_INVOKABLE void updateIODetailedTypeCategory(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType,
                                                  DetailedTypeCategory::Value newCategory);
    Q_INVOKABLE void updateIODetailedTypeSpecification(OmbClass* systemClass, OmbClassIO* io,
                                                       DetailedType* detailedType, const QString& newSpecification);
    Q_INVOKABLE void forceServiceDescriptionVisible(OmbClassService* service);
    Q_INVOKABLE void updateServiceDescription(OmbClass* systemClass, OmbClassService* service,
                                              const QString& description);
    Q_INVOKABLE void forceServiceArgumentDescriptionVisible(OmbClassServiceArgument* argument);
    Q_INVOKABLE void updateServiceArgumentDescription(OmbClass* systemClass, OmbClassService* service,
                                                      OmbClassServiceArgument* argument, const QString& description);
    Q_INVOKABLE void updateReplyArgumentDescription(OmbClass* systemClass, OmbClassService* service,
                                                    OmbClassReply* reply, OmbClassServiceArgument* argument,
                                                    const QString& description);
    Q_INVOKABLE void forceReplyDescriptionVisible(OmbClassReply* reply);
    Q_INVOKABLE void updateReplyDescription(OmbClass* systemClass, OmbClassService* service, OmbClassReply* reply,
                                            const QString& description);
    Q_INVOKABLE bool isRegexValid(const QString& regex) const;
    Q_INVOKABLE void createAndRegisterDetailedType(OmbClass* systemClass, OmbClassIO* ombClassIO,
                                                   DetailedTypeCategory::Value category, const QString& name,
                                                   const QString& specification);

private:
    OmbClassManager();

    // The value of a constraint carried over to another kind: MIN/MAX take a range's low bound,
    // RANGE takes (v, v), NONE and REGEXP have no value.
    static QVariant _convertConstraintValue(IOValueType::Value valueType, IOConstraintType::Value oldType,
                                            IOConstraintType::Value newType, const QVariant& value);

    ZkEnumListModel<DetailedTypeCategory> _allDetailedTypeCategories;
};

// The library's detailed types by name, case-insensitively, filtered by the search pattern.
class QmlSortFilterDetailedType : public QmlSearchSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit QmlSortFilterDetailedType(QObject* parent = nullptr);

protected:
    QString _getString(QObject* item) const override;
};
