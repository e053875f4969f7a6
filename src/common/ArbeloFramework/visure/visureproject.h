#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include "document/documentproperties.h"
#include "document/system/requirement.h"

class Library;
class QNetworkReply;

// A specification of the server and the requirement package made for it.
struct VisureDocument
{
    QPointer<RequirementPackage> package;
    int id = 0;
    int parentId = -1;
};

// One project of the requirements server and the import of its specifications into a requirement
// package of the open document's library: specifications become packages, their items headings
// (packages) and requirements with descriptions, then incoming links become derivations and
// requirements are linked with the scripts that test them.
//
// The import is a chain of requests on the GUI thread, one load or items request at a time;
// description and linked-items requests run beside it. Every element the import holds is guarded:
// an element deleted meanwhile (or a closed document) is skipped, a reply without work is dropped.
class VisureProject : public QObject
{
    Q_OBJECT
    // Given at construction.
    ZK_QML_READONLY_PROPERTY(int, projId)
    ZK_QML_READONLY_PROPERTY(int, groupId)
    ZK_QML_READONLY_PROPERTY(QString, code)
    ZK_QML_READONLY_PROPERTY(QString, name)
    Q_PROPERTY(RequirementPackage* importInto READ importInto NOTIFY importIntoChanged)

Q_SIGNALS:
    void importIntoChanged();

private Q_SLOTS:
    void _onimportIntoDestroyed(QObject* object);

private:
    ARBELO_QML_READONLY_PROPERTY(bool, busyImporting)

public:
    VisureProject(int projId, int groupId, const QString& code, const QString& name, QObject* parent = nullptr);
    ~VisureProject() override;

    RequirementPackage* importInto() const { return _importInto; }
    void setimportInto(RequirementPackage* package);

    // Ends the import: not busy, nothing queued; replies still on their way are dropped.
    void clear();

    // Starts the import once the server made this project current: asks for the specifications.
    void requestDocumentHierarchy();

    // Imported requirements still awaiting their linked items (tests, diagnostics).
    qsizetype requirementsAwaitingLinks() const { return _requirementsAwaitingLinks.size(); }

    // Description and linked-items requests wait in the project and go out this many at a time:
    // in the network layer's own queue the time limit of every request runs while it waits, so
    // that of thousands sent at once most are stopped unanswered (and that queue takes quadratic
    // time over tens of thousands), while this many keep the server's connections busy.
    static constexpr int SIDE_REQUESTS_IN_FLIGHT = 32;
    // Those requests sent and not answered yet, and those still waiting (tests, diagnostics).
    int sideRequestsInFlight() const { return _sideInFlight; }
    qsizetype sideRequestsWaiting() const { return _sideRequests.size() - _nextSideRequest; }

Q_SIGNALS:
    // The chain of an import ended (after the post-treatment was started).
    void importFinished();

public Q_SLOTS:
    void documentHierarchyReceived();

private Q_SLOTS:
    void _onNextDocumentLoaded();
    void _onReqsFromNextDocumentLoaded();
    void _descriptionReceived(PackageOrRequirement* req, QNetworkReply* reply);
    void _linkedIdsReceived(PackageOrRequirement* req, QNetworkReply* reply);

private:
    // The reply of the sender, when it is the one this project awaits; null otherwise.
    QNetworkReply* _takeChainReply();
    // The chain's reply about the head specification when it succeeded and the head's package is
    // still in the library; otherwise the failure is logged, the queue advances and null returned.
    QNetworkReply* _takeHeadReply(const char* what);
    Library* _library() const;
    bool _inLibrary(Library* library, PackageOrRequirement* element) const;
    void _sendChain(const QByteArray& verb, const QString& apiPath, const char* slot);
    void _addChildrenDocuments(const QHash<int, QList<VisureDocument>>& childrenByParentId, Library* library,
                               const VisureDocument& parent, QSet<int>& placed);
    void _loadHead();
    void _advanceQueue();
    void _endImport();
    void _convertItems(const QByteArray& body, RequirementPackage* headPackage, Library* library);
    // A description or linked-items request of an element, sent when its turn comes.
    void _queueSideRequest(PackageOrRequirement* element, bool linkedItems);
    void _sendSideRequests();
    void _sideRequestFinished(QNetworkReply* reply, const QPointer<PackageOrRequirement>& element, bool linkedItems);
    // A requirement no longer awaited for its links (answered, or gone).
    void _linksNoLongerAwaited(Requirement* requirement);
    void _updateVisureDescription(Requirement* requirement);
    void _importPostTreatment();
    void _linkReqsWithScripts();

    QPointer<RequirementPackage> _importInto;
    QList<VisureDocument> _documentsToLoad;
    QHash<QString, QPointer<Requirement>> _requirementsByCode;
    QHash<int, QPointer<Requirement>> _requirementsByVisureId;
    QList<QPointer<Requirement>> _requirementsAwaitingLinks;
    // Requirements whose description the user changed while the import ran: sent at its end.
    QList<QPointer<Requirement>> _pendingWriteBacks;
    // Requirements whose description the user changed (compared, never dereferenced): a
    // description from the server arriving later does not replace theirs.
    QSet<const QObject*> _editedByUser;
    struct SideRequest
    {
        QPointer<PackageOrRequirement> element;
        bool linkedItems = false;
    };
    QList<SideRequest> _sideRequests;
    qsizetype _nextSideRequest = 0;
    int _sideInFlight = 0;
    QList<QPointer<QNetworkReply>> _sideReplies;
    // The load, items or specification-list reply the chain waits for.
    QPointer<QNetworkReply> _chainReply;
    // Set while a description from the server is stored, so that it is not posted back.
    bool _storingServerDescription = false;
};
