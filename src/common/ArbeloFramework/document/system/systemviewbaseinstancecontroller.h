#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QUrl>

#include "base/ZkCustomItemListModel.h"
#include "document/jsondocumenterror.h"
#include "document/system/systemviewbaseio.h"

class QPainter;
class SystemViewGroupToolInstance;
class SystemViewThemePalette;
class SystemViewToolInstance;

// The base of every controller a plug-in attaches to an instance (the instance owns it).
class SystemViewBaseInstanceController : public QObject
{
    Q_OBJECT

public:
    explicit SystemViewBaseInstanceController(QObject* parent = nullptr);
};

// The controller of a tool instance: it holds the tool's IOs, interprets its data, decides its
// valid sizes and may paint the tool itself. The second argument of the updates is true while the
// instance is being set up and false for later, undoable edits.
class SystemViewToolInstanceController : public SystemViewBaseInstanceController
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* inputs READ inputsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* outputs READ outputsModel CONSTANT)
    Q_PROPERTY(SystemViewTriggerIO* triggerIn READ triggerIn NOTIFY triggerInChanged)
    Q_PROPERTY(SystemViewTriggerIO* triggerOut READ triggerOut NOTIFY triggerOutChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY isExpandedChanged)

public:
    explicit SystemViewToolInstanceController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    // Deletes the tool's IOs and trigger IOs.
    ~SystemViewToolInstanceController() override;

    SystemViewToolInstance* instance() const { return _instance; }

    // Size and scale: the base keeps the values as they are.
    virtual void getValidSizeAndContentScale(double& width, double& height, double& contentScale) const;
    virtual bool canSetNonUndoableChangesOnInvalidSizeAndContentScale() const { return true; }
    virtual bool canAssumeMissingIsExpandedFlagMeansTrue() const { return true; }
    virtual void updateFromIsExpanded(bool isExpanded, bool settingUp);
    virtual void updateFromData(const QJsonObject& data, bool settingUp);
    virtual QJsonObject exportData() const;
    virtual void onAllInstancesReady() {}
    virtual void onAllLinksReady() {}
    virtual SystemViewBaseIO* fallbackMissingInput(const QString& name);
    virtual SystemViewBaseIO* fallbackMissingOutput(const QString& name);
    // Painting of their own (ports and body) for tools that draw more than the default look.
    virtual bool hasCustomPaint() const { return false; }
    virtual QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const;
    virtual bool isPaintedIOCollapsed(SystemViewIO* io) const;
    virtual void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) const;
    // Files dropped on the instance (the base ignores them).
    virtual void openUrls(const QList<QUrl>& urls) { Q_UNUSED(urls) }

    AbstractZkCustomItemListModel* inputsModel() { return &_inputs; }
    AbstractZkCustomItemListModel* outputsModel() { return &_outputs; }
    QList<SystemViewIO*> inputs() const { return _inputs.toList(); }
    QList<SystemViewIO*> outputs() const { return _outputs.toList(); }
    SystemViewTriggerIO* triggerIn() const { return _triggerIn; }
    SystemViewTriggerIO* triggerOut() const { return _triggerOut; }
    bool isExpanded() const;

    SystemViewIO* getInput(const QString& name) const;
    SystemViewBaseIO* getOutput(const QString& name, bool allowFallback);
    SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString& name, bool allowFallback);

    Q_INVOKABLE void expandOrCollapse(bool expand);

    // Whether asking for an IO under a name already taken is logged (it is refused either way).
    bool warningWhenIOExists() const { return _warningWhenIOExists; }
    void setwarningWhenIOExists(bool value);
    // A new input or output (a wildcard IO for the wildcard value types) owned by the controller,
    // inserted at index (appended when index is negative or past the end); none when the name is
    // taken in its list or the kind is neither INPUT nor OUTPUT. Not undoable.
    SystemViewIO* createIO(IOType::Value type, const QString& name, IOValueType::Value valueType, long long index);
    SystemViewIO* createInput(const QString& name, IOValueType::Value valueType, long long index = -1);
    SystemViewIO* createOutput(const QString& name, IOValueType::Value valueType, long long index = -1);
    // IOs read from a JSON array of {"name", "type"} objects; problems are reported and skipped.
    void loadInputsFromJson(const QJsonArray& array, QList<JsonDocumentError>* errors, const QString& path);
    void loadOutputsFromJson(const QJsonArray& array, QList<JsonDocumentError>* errors, const QString& path);
    SystemViewBaseIO* getInput(const QString& name, bool useFallback);
    SystemViewBaseIO* getIO(IOType::Value type, const QString& name, bool useFallback);
    void deleteIO(SystemViewIO* io);
    void clearIOs();
    // Adds or removes the trigger input (output), owned by the controller.
    void setHasTriggerIn(bool hasTrigger);
    void setHasTriggerOut(bool hasTrigger);

Q_SIGNALS:
    void warningWhenIOExistsChanged();
    void triggerInChanged();
    void triggerOutChanged();
    void isExpandedChanged();

protected:
    // Keeps a new expanded state (plug-ins record it as an edit).
    virtual void _saveIsExpanded(bool isExpanded);
    void _appendInput(SystemViewIO* io) { _inputs.appendRow(io); }
    void _appendOutput(SystemViewIO* io) { _outputs.appendRow(io); }
    void _settriggerIn(SystemViewTriggerIO* trigger);
    void _settriggerOut(SystemViewTriggerIO* trigger);
    SystemViewIO* _createAndAddIO(IOType::Value type, const QString& name, IOValueType::Value valueType,
                                  long long index);
    void _loadIOsFromJson(IOType::Value type, const QJsonArray& array, QList<JsonDocumentError>* errors,
                          const QString& path);

private Q_SLOTS:
    void _ontriggerInDestroyed(QObject*);
    void _ontriggerOutDestroyed(QObject*);

private:
    bool _warningWhenIOExists = true;
    SystemViewToolInstance* _instance;
    ZkCustomItemListModel<SystemViewIO> _inputs;
    ZkCustomItemListModel<SystemViewIO> _outputs;
    SystemViewTriggerIO* _triggerIn = nullptr;
    SystemViewTriggerIO* _triggerOut = nullptr;
};

// The controller of a group tool (a container of instances).
class SystemViewGroupToolInstanceController : public SystemViewBaseInstanceController
{
    Q_OBJECT

public:
    explicit SystemViewGroupToolInstanceController(SystemViewGroupToolInstance* instance, QObject* parent = nullptr);

    SystemViewGroupToolInstance* instance() const { return _instance; }

    virtual bool definesMinimumHeight() const { return false; }
    double minimumHeight() const { return _minimumHeight; }
    void setminimumHeight(double value);
    bool forceCornerResizingPreservesAspectRatio() const { return _forceCornerResizingPreservesAspectRatio; }
    void setforceCornerResizingPreservesAspectRatio(bool value);
    bool otherResizingPreservesAspectRatio() const { return _otherResizingPreservesAspectRatio; }
    void setotherResizingPreservesAspectRatio(bool value);

    virtual void updateFromData(const QJsonObject& data, bool settingUp);
    virtual QJsonObject exportData() const;
    virtual void onAllInstancesReady() {}
    virtual void onAllLinksReady() {}
    // Paints the group tool's background in its own coordinates.
    virtual void paintInstanceBackground(QPainter& painter, const SystemViewThemePalette& palette) const;

Q_SIGNALS:
    void minimumHeightChanged();
    void forceCornerResizingPreservesAspectRatioChanged();
    void otherResizingPreservesAspectRatioChanged();

private:
    SystemViewGroupToolInstance* _instance;
    double _minimumHeight = 0;
    bool _forceCornerResizingPreservesAspectRatio = false;
    bool _otherResizingPreservesAspectRatio = false;
};
