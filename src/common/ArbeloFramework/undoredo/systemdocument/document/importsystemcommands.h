#pragma once

// Importing a system JSON (a whole system document or a fragment in its format) into a view: the
// instances and links of its first view go into a new container placed in a group of the view,
// and, on request, its library is merged into the document's. Everything the import adds is
// recorded, so that the undo removes exactly that.
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "document/jsondocumenterror.h"
#include "global/arbeloenums.h"
#include "undoredo/systemdocument/systemview/instancecreationcommands.h"
#include "undoredo/systemdocument/systemview/linkcommands.h"

class SystemDocument;
class SystemView;
class SystemViewBaseGroupInstance;
class SystemViewBaseInstance;

// What one import added, by uuid (packages deepest first), and the links it made.
struct SystemImportResult {
    bool succeeded = false;
    QStringList classesUuids;
    QStringList packagesUuids;
    QStringList requirementsUuids;
    QStringList requirementPackagesUuids;
    QStringList scriptsUuids;
    QStringList scriptPackagesUuids;
    QStringList snippetsUuids;
    QStringList detailedTypesUuids;
    QString rootInstanceUuid;
    QList<UndoRedoLinkInfo> links;

    void clear() { *this = SystemImportResult(); }
};

class ImportSystemCommand : public BaseCreateSingleRootInstanceCommand
{
public:
    // What the first redo leaves for the handler; it outlives the command, which the stack drops
    // at once when the import fails.
    struct Outcome {
        SystemImportResult result;
        QList<JsonDocumentError> errors;
    };

    // The container's top-left corner goes to the position in the parent group (the view's root
    // when null). `repair` also mends the JSON's own faults (SystemDocumentHelpers::
    // fixSystemDocumentJson); the clashes with the document are resolved in any case.
    ImportSystemCommand(SystemView* view, const QJsonDocument& json, bool repair, const QString& containerName,
                        SystemViewBaseGroupInstance* parentGroup, const QPointF& position, bool importLibrary,
                        QUndoCommand* parent = nullptr);

    bool succeeded() const { return _outcome->result.succeeded; }
    QString rootInstanceUuid() const { return _outcome->result.rootInstanceUuid; }
    QList<JsonDocumentError> errors() const { return _outcome->errors; }
    void clearErrors() { _outcome->errors.clear(); }
    std::shared_ptr<Outcome> outcomeHandle() const { return _outcome; }

    // The same import outside the undo stack: the container goes into the parent group (the
    // view's root when null) at the position.
    static SystemImportResult doAction(SystemDocument* document, SystemView* view, const QJsonDocument& json,
                                       bool repair, const QString& containerName, SystemViewBaseGroupInstance* parentGroup,
                                       const QPointF& position, bool importLibrary,
                                       QList<JsonDocumentError>* errors);
    // Which groups may receive the import: DEFAULT, or ADD_AGENT_INSTANCE when the first view of
    // the JSON holds an agent.
    static SystemViewParentGroupFilter::Value parentGroupFilterForJson(const QJsonDocument& json);
    // The import itself, with a container not yet registered nor placed (null when nothing was
    // created). The JSON is repaired against the document first; `repaired`, when given, receives
    // the repaired object.
    static std::pair<SystemImportResult, SystemViewBaseInstance*>
    s_doAction(SystemDocument* document, SystemView* view, const QJsonDocument& json, bool repair,
               const QString& containerName,
               const QString& containerUuid, bool importLibrary, QList<JsonDocumentError>* errors,
               QJsonObject* repaired = nullptr);

protected:
    bool _performDelete(SystemDocument* document, SystemView* view) override;
    SystemViewBaseInstance* _createInstance(SystemDocument* document, SystemView* view,
                                            const QString& wishedUuid) override;

private:
    QJsonDocument _json;
    bool _repair;
    QString _containerName;
    bool _importLibrary;
    bool _firstRun = true;
    std::shared_ptr<Outcome> _outcome = std::make_shared<Outcome>();
};
