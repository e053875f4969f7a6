/*
 * Models a switch tool that QML drives: two inputs and the selected output are exposed as
 * properties, and invokable methods create, delete, rename, reorder and select the branches, which
 * are the instance's outputs. Setup data comes in through updateFromData and goes out through
 * exportData. The two inputs and the selection are held as guarded pointers, so each reads as null
 * once its object is destroyed.
 */
#pragma once

#include <QPointer>

#include "document/system/systemviewbaseinstancecontroller.h"

// A switch: the value on "spreading" goes to the selected branch (an output) only.
class BranchController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(SystemViewWildcardIO* spreadingInput READ spreadingInput NOTIFY spreadingInputChanged)
    Q_PROPERTY(SystemViewIO* branchInput READ branchInput NOTIFY branchInputChanged)
    Q_PROPERTY(SystemViewIO* selectedOutput READ selectedOutput WRITE setselectedOutput NOTIFY selectedOutputChanged)
    Q_PROPERTY(bool canDeleteBranch READ canDeleteBranch NOTIFY canDeleteBranchChanged)

public:
    // A static QString that is not inline needs one definition in a source file, unlike the
    // constexpr int below, which is implicitly inline.
    static const QString BRANCH_JSON_KEY_BRANCHES;
    static const QString BRANCH_JSON_KEY_SELECTED_BRANCH;
    static constexpr int BRANCHCONTROLLER_MINIMUM_NUMBER_OF_BRANCHES = 2;

    explicit BranchController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~BranchController() override;

    SystemViewWildcardIO* spreadingInput() const { return _spreading; }
    SystemViewIO* branchInput() const { return _branch; }
    SystemViewIO* selectedOutput() const { return _selected; }
    void setselectedOutput(SystemViewIO* output);
    // Strictly greater, so 2 outputs give false and 3 give true. The result is worked out from the
    // outputs on each call and not cached, so bindings stay right only if canDeleteBranchChanged
    // is emitted when the number of outputs passes between 2 and 3.
    bool canDeleteBranch() const { return outputs().size() > BRANCHCONTROLLER_MINIMUM_NUMBER_OF_BRANCHES; }

    Q_INVOKABLE void createBranch();
    Q_INVOKABLE void deleteBranch(SystemViewIO* outputToDelete);
    Q_INVOKABLE bool isBranchNameAlreadyUsed(const QString& name) const;
    Q_INVOKABLE void renameBranch(SystemViewIO* outputToRename, const QString& newName);
    Q_INVOKABLE void moveBranchInList(int oldIndex, int newIndex);
    Q_INVOKABLE void selectBranch(SystemViewIO* output);

    void updateFromData(const QJsonObject& data, bool settingUp) override;
    QJsonObject exportData() const override;
    bool hasCustomPaint() const override { return true; }
    QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const override;
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

Q_SIGNALS:
    void spreadingInputChanged();
    void branchInputChanged();
    void selectedOutputChanged();
    void canDeleteBranchChanged();

private Q_SLOTS:
    void _onSpreadingWritten();
    void _onBranchWritten();
    void _onSpreadingTypeChanged();
    void _onSelectedDestroyed();

private:
    IOValueType::Value _outputValueType() const;
    QString _defaultName() const;
    QStringList _names() const;
    QJsonObject _data(const QString& selected, const QStringList& names) const;
    void _select(SystemViewIO* output);

    QPointer<SystemViewWildcardIO> _spreading;
    QPointer<SystemViewIO> _branch;
    QPointer<SystemViewIO> _selected;
};
