#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QUrl>
#include <tuple>

#include "base/ZkCustomItemListModel.h"
#include "document/jsondocumenterror.h"
#include "document/system/systemviewbaseio.h"

class QPainter;
class SystemView;
class SystemViewGroupToolInstance;
class SystemViewThemePalette;
class SystemViewToolInstance;

// How a tool controller stores its data object or its instance's expanded flag: as one undoable
// edit of the document, straight into the instance and applied again through the controller's
// update call, or straight into the instance only (for state the controller has just applied).
enum class SavePropertyMode {
    UNDOABLE = 0,
    NOT_UNDOABLE_NOTIFY = 1,
    NOT_UNDOABLE_SILENT = 2,
};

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
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* inputs READ inputsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* outputs READ outputsModel CONSTANT)
    Q_PROPERTY(SystemViewTriggerIO* triggerIn READ triggerIn NOTIFY triggerInChanged)
    Q_PROPERTY(SystemViewTriggerIO* triggerOut READ triggerOut NOTIFY triggerOutChanged)

public:
    // The instance is required; it owns the controller and deletes it before itself.
    explicit SystemViewToolInstanceController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    // Deletes the tool's IOs and trigger IOs.
    ~SystemViewToolInstanceController() override;

    SystemViewToolInstance* instance() const;
    SystemView* instanceSystemView() const;

    // The instance's size limits and size. Each single-value setter announces a geometry change of
    // the instance when the value changed. None of them is undoable.
    double instanceMinimumWidth() const;
    double instanceMinimumHeight() const;
    QSizeF instanceMinimumSize() const;
    double instanceMaximumWidth() const;
    double instanceMaximumHeight() const;
    QSizeF instanceMaximumSize() const;
    double instanceWidth() const;
    double instanceHeight() const;
    QSizeF instanceSize() const;
    void setinstanceMinimumWidth(double value);
    void setinstanceMinimumHeight(double value);
    void setinstanceMaximumWidth(double value);
    void setinstanceMaximumHeight(double value);
    void setinstanceWidth(double value);
    void setinstanceHeight(double value);
    void setinstanceMinimumSize(double width, double height);
    void setinstanceMinimumSize(const QSizeF& size);
    void setinstanceMaximumSize(double width, double height);
    void setinstanceMaximumSize(const QSizeF& size);
    void setinstanceSize(double width, double height);
    void setinstanceSize(const QSizeF& size);
    double instanceMinimumConentScale() const;
    void setinstanceMinimumContentScale(double value);
    double instanceMaximumContentScale() const;
    void setinstanceMaximumContentScale(double value);
    bool instanceCornerResizingPreservesAspectRatio() const;
    void setinstanceCornerResizingPreservesAspectRatio(bool value);
    bool instanceIsExpanded() const;
    QJsonObject instanceData() const;

    // Stores a new data object (expanded flag) of the instance in the given mode: UNDOABLE as one
    // edit of the document whose redo and undo call updateFromData (updateFromIsExpanded); the
    // other modes change nothing for an unchanged value.
    void saveData(const QJsonObject& data, SavePropertyMode mode);
    void saveIsExpanded(bool expand, SavePropertyMode mode);

    // The width, height and content scale the tool takes for those asked (the base keeps them).
    virtual std::tuple<double, double, double> getValidSizeAndContentScale(double width, double height,
                                                                           double contentScale) const;
    virtual bool canSetNonUndoableChangesOnInvalidSizeAndContentScale() const { return true; }
    virtual bool canAssumeMissingIsExpandedFlagMeansTrue() const { return true; }
    virtual void updateFromIsExpanded(bool isExpanded, bool settingUp);
    // What QML calls: a changed flag is saved as one undoable edit.
    Q_INVOKABLE virtual void expandOrCollapse(bool expand);
    virtual void updateFromData(const QJsonObject& data, bool settingUp);
    virtual QJsonObject exportData() const;
    // The IO a link names that the tool lacks (the base has none to give).
    virtual SystemViewIO* fallbackMissingInput(const QString& name);
    virtual SystemViewIO* fallbackMissingOutput(const QString& name);
    virtual void onAllInstancesReady() {}
    virtual void onAllLinksReady() {}
    // Files dropped on the instance (the base ignores them).
    virtual void openUrls(const QList<QUrl>& urls) { Q_UNUSED(urls) }
    // Painting of their own (ports and body) for tools that draw more than the default look.
    // Plug-ins override these in this order: it is part of their interface with the framework.
    virtual bool hasCustomPaint() const { return false; }
    virtual QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const;
    virtual bool isPaintedIOCollapsed(SystemViewIO* io) const;
    virtual void paintInstance(QPainter& painter, const SystemViewThemePalette& palette);

    AbstractZkCustomItemListModel* inputsModel() { return &_inputs; }
    AbstractZkCustomItemListModel* outputsModel() { return &_outputs; }
    QList<SystemViewIO*> inputs() const { return _inputs.toList(); }
    QList<SystemViewIO*> outputs() const { return _outputs.toList(); }
    SystemViewTriggerIO* triggerIn() const { return _triggerIn; }
    SystemViewTriggerIO* triggerOut() const { return _triggerOut; }
    bool isExpanded() const;

    SystemViewIO* getInput(const QString& name) const;
    SystemViewIO* getOutput(const QString& name, bool allowFallback);
    SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString& name, bool allowFallback);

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
    SystemViewIO* getInput(const QString& name, bool useFallback);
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
    void _appendInput(SystemViewIO* io) { _inputs.appendRow(io); }
    void _appendOutput(SystemViewIO* io) { _outputs.appendRow(io); }
    void _settriggerIn(SystemViewTriggerIO* trigger);
    void _settriggerOut(SystemViewTriggerIO* trigger);
    SystemViewIO* _createAndAddIO(IOType::Value type, const QString& name, IOValueType::Value valueType,
                                  long long index);
    void _loadIOsFromJson(IOType::Value type, const QJsonArray& array, QList<JsonDocumentError>* errors,
                          const QString& path);

private Q_SLOTS:
    void _onwarningWhenIOExistsDestroyed(QObject*) {}
    void _ontriggerInDestroyed(QObject*);
    void _ontriggerOutDestroyed(QObject*);
    void _onInstanceDestroyed();

private:
    bool _warningWhenIOExists = true;
    ZkCustomItemListModel<SystemViewIO> _inputs;
    ZkCustomItemListModel<SystemViewIO> _outputs;
    SystemViewTriggerIO* _triggerIn = nullptr;
    SystemViewTriggerIO* _triggerOut = nullptr;
    SystemViewToolInstance* _instance;
};

// The controller of a group tool (a container of instances).
class SystemViewGroupToolInstanceController : public SystemViewBaseInstanceController
{
    Q_OBJECT

public:
    // The instance is required; it owns the controller and deletes it before itself.
    explicit SystemViewGroupToolInstanceController(SystemViewGroupToolInstance* instance, QObject* parent = nullptr);
    ~SystemViewGroupToolInstanceController() override;

    SystemViewGroupToolInstance* instance() const;
    SystemView* instanceSystemView() const;
    QJsonObject instanceData() const;
    // As the tool controller's, notifying through this controller's updateFromData.
    void saveData(const QJsonObject& data, SavePropertyMode mode);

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
    virtual void paintInstanceBackground(QPainter& painter, const SystemViewThemePalette& palette);

Q_SIGNALS:
    void minimumHeightChanged();
    void forceCornerResizingPreservesAspectRatioChanged();
    void otherResizingPreservesAspectRatioChanged();

private Q_SLOTS:
    void _onminimumHeightDestroyed(QObject*) {}
    void _onInstanceDestroyed();

private:
    double _minimumHeight = 0;
    SystemViewGroupToolInstance* _instance;
    bool _forceCornerResizingPreservesAspectRatio = false;
    bool _otherResizingPreservesAspectRatio = false;
};
