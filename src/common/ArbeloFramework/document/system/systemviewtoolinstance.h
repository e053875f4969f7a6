#pragma once

#include <QJsonObject>

#include "document/system/systemviewbaseleafinstance.h"
#include "document/system/systemviewbaseresizablegroupwithimplicitiosinstance.h"

class SystemViewGroupToolInstanceController;
class SystemViewToolInstanceController;

// What a tool and a group tool share: which tool they are, the tool's own data and the
// controller its plug-in attaches, told about a change of the data unless asked not to.
template <class Controller>
class SystemViewToolState
{
public:
    QString toolUuid() const { return _toolUuid; }
    QString toolName() const { return _toolName; }
    Controller* controller() const { return _controller; }

    QJsonObject data() const { return _data; }
    void initdata(const QJsonObject& data) { _setdata(data, true, true); }
    void setdata(const QJsonObject& data, bool notifyController) { _setdata(data, notifyController, false); }
    void _setdata(const QJsonObject& data, bool notifyController, bool settingUp)
    {
        if (data == _data)
            return;
        _data = data;
        if (_controller && notifyController)
            _controller->updateFromData(data, settingUp);
    }
    QJsonObject exportData() const { return _controller ? _controller->exportData() : _data; }

protected:
    SystemViewToolState(const QString& toolUuid, const QString& toolName)
        : _toolUuid(toolUuid)
        , _toolName(toolName)
    {
    }

    QString _toolUuid;
    QString _toolName;
    Controller* _controller = nullptr;
    QJsonObject _data;
};

// An instance of a tool plug-in: which tool it is, the tool's own data (a JSON object) and an
// expanded or collapsed form; everything specific (IOs, data, valid sizes, painting) is left to
// the controller the plug-in attaches, which the instance owns.
class SystemViewToolInstance : public SystemViewBaseLeafInstance,
                               public SystemViewToolState<SystemViewToolInstanceController>
{
    Q_OBJECT
    Q_PROPERTY(QString toolUuid READ toolUuid CONSTANT)
    Q_PROPERTY(QString toolName READ toolName CONSTANT)
    Q_PROPERTY(SystemViewToolInstanceController* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(QJsonObject data READ data)

public:
    static const QString JSON_KEY_TOOL;
    static const QString JSON_KEY_DATA;
    static const QString JSON_KEY_ISEXPANDED;
    static const QString JSON_KEY_CONTENT_SCALE;

    SystemViewToolInstance(const QString& uuid, const QString& toolUuid, const QString& toolName,
                           QObject* parent = nullptr);
    ~SystemViewToolInstance() override;

    void setcontroller(SystemViewToolInstanceController* controller);
    bool isTool() const override { return true; }


    bool isExpanded() const { return _isExpanded; }
    void initisExpanded(bool value);
    void setisExpanded(bool value, bool notifyController);
    void _setisExpanded(bool value, bool notifyController, bool settingUp);

    SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString& name, bool allowFallback) const override;
    void _getValidSizeAndContentScale(double& width, double& height, double& contentScale) const;

    QJsonObject exportToJsonObject(bool withChildren) const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;
    void onAllLinksReady() override;
    void onAllInstancesReady() override;

    // Painting: the controller's own when it has one, else the default look.
    QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const override;
    bool isPaintedIOCollapsed(SystemViewIO* io) const override;
    QPointF defaultGetPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const;
    bool defaultIsPaintedIOCollapsed(SystemViewIO* io) const;
    void defaultPaintInstance(QPainter& painter, const SystemViewThemePalette& palette, bool paintName, bool paintPorts,
                              bool paintLabels) const;

Q_SIGNALS:
    void controllerChanged();
    void undoRedoDataIsObsolete();

protected:
    void _paint(QPainter& painter, const SystemViewThemePalette& palette) const override;

private Q_SLOTS:
    void _oncontrollerDestroyed(QObject* object);

private:
    void _storeIsExpanded(bool value, bool notifyController, bool settingUp);

    bool _isExpanded = true;
};

// A group-shaped tool (a container): a resizable group with implicit IOs whose controller may
// define its minimum height, force corner resizes to keep proportions and paint its background.
class SystemViewGroupToolInstance : public SystemViewBaseResizableGroupWithImplicitIOsInstance,
                                    public SystemViewToolState<SystemViewGroupToolInstanceController>
{
    Q_OBJECT
    Q_PROPERTY(QString toolUuid READ toolUuid CONSTANT)
    Q_PROPERTY(QString toolName READ toolName CONSTANT)
    Q_PROPERTY(SystemViewGroupToolInstanceController* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(QJsonObject data READ data)

public:
    SystemViewGroupToolInstance(const QString& uuid, const QString& toolUuid, const QString& toolName,
                                QObject* parent = nullptr);
    ~SystemViewGroupToolInstance() override;

    void setcontroller(SystemViewGroupToolInstanceController* controller);
    bool isTool() const override { return true; }


    bool cornerResizingPreservesAspectRatio() const override;
    bool otherResizingPreservesAspectRatio() const override;
    QJsonObject exportToJsonObject(bool withChildren) const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;
    void onAllLinksReady() override;
    void onAllInstancesReady() override;

    QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const override;
    void _paintSelfBackground(QPainter& painter, const SystemViewThemePalette& palette) const override;
    void _paintSelfForeground(QPainter& painter, const SystemViewThemePalette& palette) const override;

Q_SIGNALS:
    void controllerChanged();

protected:
    double _computeMinimumHeight() const override;

private Q_SLOTS:
    void _oncontrollerDestroyed(QObject* object);

private:
    void _disconnectController();

};
