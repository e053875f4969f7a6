#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>

#include "global/arbeloenums.h"

class QMimeData;

// The drop side of the instance payloads: tells whether dropped data is a payload, which kind of
// group may receive it, and turns it into a creation request (a signal) or an error message.
// It creates nothing itself. GUI thread only.
class DragNDropManager : public QObject
{
    Q_OBJECT

public:
    explicit DragNDropManager(QObject* parent = nullptr);

    static const QSet<QString>& supportedMimeTypes();
    static bool _isSupportedMimeType(const QString& format);
    static bool _containsSupportedMimeTypes(const QStringList& formats);

    // For the application's code (QML sees only the four signals): whether a format of the data is
    // supported (in any letter case), the interpretation of a drop, and the group filter it asks.
    bool canHandleMimeData(const QMimeData* mimeData) const;
    // Emits exactly one of the signals below (none for an empty array of instances).
    void handleMimeData(const QMimeData* mimeData, double x, double y);
    // ADD_AGENT_INSTANCE when the drop would create an instance of a class of the open document
    // that is an agent by default, else DEFAULT.
    SystemViewParentGroupFilter::Value parentGroupFilterForMimeData(const QMimeData* mimeData) const;

Q_SIGNALS:
    void mimeDataNotHandled(QString message);
    void createClassInstance(double x, double y, QString classUuid, QString name);
    void createToolInstance(double x, double y, QString toolUuid, QJsonObject data);
    void createInstances(double x, double y, QJsonArray instancesData);
};
