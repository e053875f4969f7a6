#pragma once

#include "document/system/conflict.h"

class OmbClass;
class OmbClassIO;
class OmbClassReply;
class OmbClassService;
class OmbClassServiceArgument;

// The differences that only the built-in class type knows (descriptions, constraints, detailed
// types). Each divergent element is a copy made for the conflict, which owns it. Applying goes
// through OmbClassManager, so an applied conflict undoes like a hand edit; a conflict whose class
// or elements are gone, or are of another class type, is logged and applies nothing.
namespace OmbConflictUrls {
extern const QUrl CONFLICT_DESCRIPTION_URL;
extern const QUrl CONSTRAINT_CONFLICT_URL;
extern const QUrl DETAILED_TYPE_CONFLICT_URL;
} // namespace OmbConflictUrls

class IOADescriptionConflict : public IOAConflict
{
    Q_OBJECT

public:
    IOADescriptionConflict(OmbClassIO* originalIO, OmbClassIO* divergentIO, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return OmbConflictUrls::CONFLICT_DESCRIPTION_URL; }
};

// Different constraints: another kind or another value (MIN 5 and MAX 5 differ).
class IOAConstraintConflict : public IOAConflict
{
    Q_OBJECT

public:
    IOAConstraintConflict(IO* originalIO, IO* divergentIO, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return OmbConflictUrls::CONSTRAINT_CONFLICT_URL; }
};

class IOADetailedTypeConflict : public IOAConflict
{
    Q_OBJECT

public:
    IOADetailedTypeConflict(IO* originalIO, IO* divergentIO, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return OmbConflictUrls::DETAILED_TYPE_CONFLICT_URL; }
};

class ServiceDescriptionConflict : public ServiceConflict
{
public:
    ServiceDescriptionConflict(OmbClassService* originalService, OmbClassService* divergentService,
                               const QJsonObject& divergentJson, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return OmbConflictUrls::CONFLICT_DESCRIPTION_URL; }
};

class ServiceArgumentDescriptionConflict : public ServiceArgumentConflict
{
public:
    ServiceArgumentDescriptionConflict(OmbClassService* originalService, OmbClassServiceArgument* originalArgument,
                                       OmbClassService* divergentService, OmbClassServiceArgument* divergentArgument,
                                       QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return OmbConflictUrls::CONFLICT_DESCRIPTION_URL; }
};

class ReplyDescriptionConflict : public ReplyConflict
{
public:
    ReplyDescriptionConflict(Service* originalParentService, OmbClassReply* originalReply,
                             OmbClassReply* divergentReply, const QJsonObject& divergentJson,
                             QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return OmbConflictUrls::CONFLICT_DESCRIPTION_URL; }
};

class ReplyArgumentDescriptionConflict : public ReplyArgumentConflict
{
public:
    ReplyArgumentDescriptionConflict(OmbClassService* originalParentService, OmbClassReply* originalReply,
                                     OmbClassServiceArgument* originalArgument, OmbClassReply* divergentReply,
                                     OmbClassServiceArgument* divergentArgument, QObject* parent = nullptr);
    void applyConflict(Class* systemClass) override;
    QUrl getBlockUrl() const override { return OmbConflictUrls::CONFLICT_DESCRIPTION_URL; }
};
