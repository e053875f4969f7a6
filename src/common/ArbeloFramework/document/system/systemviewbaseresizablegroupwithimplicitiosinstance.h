#pragma once

#include "base/ZkCustomItemListModel.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewbaseresizablegroupinstance.h"
#include "document/system/systemviewlazyitemlist.h"

// A resizable group that owns the IOs on its borders through which links between its inside and
// its outside pass (implicit IOs): inputs on the left, outputs on the right. An implicit IO is
// created on demand, reused for further links between the same IOs, and removed (deleted later)
// when its last link goes. The group keeps its minimum height large enough to show all the IO
// rows of its borders; the kind's minimum height (_computeMinimumHeight) is its derived class's.
class SystemViewBaseResizableGroupWithImplicitIOsInstance : public SystemViewBaseResizableGroupInstance
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* implicitInputs READ implicitInputsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* implicitOutputs READ implicitOutputsModel CONSTANT)
    Q_PROPERTY(double iosTopMargin READ iosTopMargin NOTIFY iosTopMarginChanged)
    Q_PROPERTY(double iosBottomMargin READ iosBottomMargin NOTIFY iosBottomMarginChanged)

public:
    // One IO row; ports sit at the row's top + 11.
    static constexpr double IO_ROW_HEIGHT = 22;

    explicit SystemViewBaseResizableGroupWithImplicitIOsInstance(const QString& uuid, QObject* parent = nullptr);
    ~SystemViewBaseResizableGroupWithImplicitIOsInstance() override;

    AbstractZkCustomItemListModel* implicitInputsModel() { return _implicitInputs.model(); }
    AbstractZkCustomItemListModel* implicitOutputsModel() { return _implicitOutputs.model(); }
    QList<SystemViewIO*> implicitInputs() const { return _implicitInputs.toList(); }
    QList<SystemViewIO*> implicitOutputs() const { return _implicitOutputs.toList(); }

    bool hasImplicitIOs() const override { return true; }
    // The implicit IO on the side of io1's direction that stands for io1 or io2, or null.
    SystemViewIO* getImplicitIO(SystemViewBaseIO* io1, SystemViewBaseIO* io2) const override;
    // A new implicit IO for the two IOs (io1's direction, type and value type; io1's tag first).
    SystemViewIO* addImplicitIO(SystemViewBaseIO* io1, SystemViewBaseIO* io2) override;
    // Takes an implicit IO of this group out of its list and deletes it later.
    void removeImplicitIO(SystemViewIO* io);

    double iosTopMargin() const { return _iosTopMargin; }
    double iosBottomMargin() const { return _iosBottomMargin; }
    void setiosTopMargin(double margin);
    void setiosBottomMargin(double margin);
    // The height that shows max(inputs, outputs) IO rows (never below the default minimum).
    double computeMinHeightFromIoCount(qint64 inputs, qint64 outputs) const;

Q_SIGNALS:
    void iosTopMarginChanged();
    void iosBottomMarginChanged();

protected:
    void _updateMinimumHeight() override;
    virtual double _computeMinimumHeight() const = 0;
    void _subscribeToImplicitIO(SystemViewIO* io);
    void _unsubscribeToImplicitIO(SystemViewIO* io);

protected Q_SLOTS:
    void _onIOCountChanged();

private Q_SLOTS:
    void _removeImplicitIOIfNeeded();

private:
    ZkCustomItemListModel<SystemViewIO>& _implicitList(bool input);
    void _watchIOCount(ZkCustomItemListModel<SystemViewIO>* list);

    // Made with their first implicit IO (or view): most groups and instances never get one.
    SystemViewLazyItemList<SystemViewIO> _implicitInputs{
        [this](ZkCustomItemListModel<SystemViewIO>* list) { _watchIOCount(list); }};
    SystemViewLazyItemList<SystemViewIO> _implicitOutputs{
        [this](ZkCustomItemListModel<SystemViewIO>* list) { _watchIOCount(list); }};
    double _iosTopMargin = 20;
    double _iosBottomMargin = 3;
};
