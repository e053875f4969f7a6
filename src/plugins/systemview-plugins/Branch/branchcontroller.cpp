/*
 * Passes values from the "spreading" input on to one selected output out of a variable list of
 * named branches. The list and the selection are kept as JSON: the editing methods build new data
 * and hand it over through saveData or the document handler, and updateFromData brings the outputs
 * in line with the data it receives. Names written to the "branch" input go straight to _select,
 * which saves without an undo step. Outputs are matched to data by name, so names have to be
 * unique. Painting and IO positions share one grid of 22 units per output.
 */
#include "branchcontroller.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <cmath>

#include "branchitem.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocumenthandler.h"
#include "toolcommon.h"

const QString BranchController::BRANCH_JSON_KEY_BRANCHES = QStringLiteral("branches");
const QString BranchController::BRANCH_JSON_KEY_SELECTED_BRANCH = QStringLiteral("selected_branch");

BranchController::BranchController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceMinimumWidth(140);
    // The cast yields null if the created input is not a wildcard IO, hence the check before
    // connecting and the null checks in later methods.
    _spreading = qobject_cast<SystemViewWildcardIO*>(createInput(QStringLiteral("spreading"), IOValueType::WILDCARD, -1));
    if (_spreading) {
        connect(_spreading, &SystemViewBaseIO::written, this, &BranchController::_onSpreadingWritten);
        connect(_spreading, &SystemViewBaseIO::resolvedValueTypeChanged, this, &BranchController::_onSpreadingTypeChanged);
        connect(_spreading, &QObject::destroyed, this, &BranchController::spreadingInputChanged);
    }
    _branch = createInput(QStringLiteral("branch"), IOValueType::STRING, -1);
    if (_branch) {
        connect(_branch, &SystemViewBaseIO::written, this, &BranchController::_onBranchWritten);
        connect(_branch, &QObject::destroyed, this, &BranchController::branchInputChanged);
    }
    connect(outputsModel(), &AbstractZkCustomItemListModel::countChanged, this, &BranchController::canDeleteBranchChanged);
    // Outputs deleted or recreated with their links (by the document handler) change the height too.
    connect(outputsModel(), &AbstractZkCustomItemListModel::countChanged, this, [this] {
        // Same formula as at the end of updateFromData, so both must change together: three
        // outputs give 40 + 66 = 106.
        const double height = 40 + 22.0 * outputs().size();
        setinstanceMinimumHeight(height);
        setinstanceHeight(height);
    });
}

BranchController::~BranchController()
{
    // Cut the connections before the members go away: QObject would drop them only in its own
    // destructor, so IOs destroyed in between could still call slots of a half-destroyed
    // controller.
    disconnect(outputsModel(), nullptr, this, nullptr);
    for (SystemViewIO* io : {static_cast<SystemViewIO*>(_spreading.data()), _branch.data(), _selected.data()})
        if (io)
            disconnect(io, nullptr, this, nullptr);
}

// Outputs take the resolved type of the spreading input. While that is still a wildcard, or the
// input is gone, they get UNKNOWN; _onSpreadingTypeChanged updates them once the type changes.
IOValueType::Value BranchController::_outputValueType() const
{
    if (!_spreading)
        return IOValueType::UNKNOWN;
    const IOValueType::Value type = _spreading->resolvedValueType();
    return (type == IOValueType::WILDCARD || type == IOValueType::WILDCARD_SINGLE_MAPPING) ? IOValueType::UNKNOWN : type;
}

QStringList BranchController::_names() const
{
    QStringList names;
    for (SystemViewIO* output : outputs())
        names << output->name();
    return names;
}

// Finds the lowest free number, so gaps are filled: with branch_1 and branch_3 present the result
// is branch_2. The loop ends because the list of names is finite.
QString BranchController::_defaultName() const
{
    const QStringList names = _names();
    for (int i = 1;; ++i) {
        const QString name = QStringLiteral("branch_%1").arg(i);
        if (!names.contains(name))
            return name;
    }
}

QJsonObject BranchController::_data(const QString& selected, const QStringList& names) const
{
    return {{BRANCH_JSON_KEY_SELECTED_BRANCH, selected}, {BRANCH_JSON_KEY_BRANCHES, QJsonArray::fromStringList(names)}};
}

bool BranchController::isBranchNameAlreadyUsed(const QString& name) const
{
    return _names().contains(name);
}

// Changes the selection directly and stores it without an undo step, unlike selectBranch. The
// early return keeps a repeated selection from saving and signalling again. Null is accepted and
// clears the selection.
void BranchController::_select(SystemViewIO* output)
{
    if (output == _selected)
        return;
    // Only the selected output may trigger _onSelectedDestroyed; a connection left on the old one
    // would replace the selection when that output is deleted later.
    if (_selected)
        disconnect(_selected, &QObject::destroyed, this, &BranchController::_onSelectedDestroyed);
    _selected = output;
    if (output)
        connect(output, &QObject::destroyed, this, &BranchController::_onSelectedDestroyed);
    // _selected must already be updated here, because exportData reads the selected name from it.
    saveData(exportData(), SavePropertyMode::NOT_UNDOABLE_SILENT);
    Q_EMIT selectedOutputChanged();
}

void BranchController::setselectedOutput(SystemViewIO* output)
{
    _select(output);
}

void BranchController::_onSelectedDestroyed()
{
    _selected = nullptr;
    for (SystemViewIO* output : outputs()) {
        // The dying output may still be in the list while it emits destroyed, so it is passed
        // over. The first other output takes over, and _select then saves and signals; the emit
        // below covers the case where none is left.
        if (output != sender()) {
            _select(output);
            return;
        }
    }
    Q_EMIT selectedOutputChanged();
}

// The value goes to whichever output is selected at the time of the write. Without a selection it
// is dropped, and _select does not resend it to a newly selected output.
void BranchController::_onSpreadingWritten()
{
    if (_selected && _spreading)
        _selected->write(_spreading->currentValue(), SystemViewBaseIO::NO_TIMESTAMP);
}

// The comparison is exact and case-sensitive. An empty name is ignored silently, and an unknown
// one leaves the selection as it was and logs a warning.
void BranchController::_onBranchWritten()
{
    if (!_branch)
        return;
    const QString name = _branch->currentValue().toString();
    if (name.isEmpty())
        return;
    for (SystemViewIO* output : outputs()) {
        if (output->name() == name) {
            _select(output);
            return;
        }
    }
    qWarning().noquote() << name << "branch doesn't exist";
}

void BranchController::_onSpreadingTypeChanged()
{
    const IOValueType::Value type = _outputValueType();
    for (SystemViewIO* output : outputs())
        output->setvalueType(type);
}

// Reuses outputs whose names are in the data, so they survive with their identity, creates the
// missing ones and deletes the rest. For outputs a, b, c and data c, a: c moves to index 0, a is
// then already at 1, and b is deleted.
void BranchController::updateFromData(const QJsonObject& data, bool settingUp)
{
    Q_UNUSED(settingUp)
    QList<SystemViewIO*> remaining = outputs();
    const QJsonArray names = data.value(BRANCH_JSON_KEY_BRANCHES).toArray();
    int count = 0;
    for (const QJsonValue& value : names) {
        const QString name = value.toString();
        if (name.isEmpty())
            continue;
        SystemViewIO* output = nullptr;
        for (SystemViewIO* existing : outputs())
            if (existing->name() == name)
                output = existing;
        // Outputs already handled, whether reused or just created, are not in remaining, so for a,
        // b, a the second a is skipped.
        if (output && !remaining.contains(output))
            continue; // a name given twice
        if (output)
            remaining.removeOne(output);
        else
            output = createOutput(name, _outputValueType(), -1);
        if (!output)
            continue;
        // Fetched anew on each pass, since creating and moving outputs changes the order. count is
        // the index this output should have.
        const QList<SystemViewIO*> list = outputs();
        if (list.indexOf(output) != count)
            static_cast<ZkCustomItemListModel<SystemViewIO>*>(outputsModel())->moveTo(output, count);
        ++count;
    }
    for (SystemViewIO* output : std::as_const(remaining)) {
        if (output == _selected) {
            // Disconnect before deleting, or _onSelectedDestroyed would pick and save another
            // selection in the middle of the update.
            disconnect(_selected, &QObject::destroyed, this, &BranchController::_onSelectedDestroyed);
            _selected = nullptr;
            Q_EMIT selectedOutputChanged();
        }
        deleteIO(output);
    }
    bool completed = false;
    // Pads with default names up to the minimum; the loop stops if an output can't be created, as
    // it would otherwise never end.
    while (outputs().size() < BRANCHCONTROLLER_MINIMUM_NUMBER_OF_BRANCHES) {
        if (!createOutput(_defaultName(), _outputValueType(), -1))
            break;
        ++count;
        completed = true;
    }
    // The added names are not in the data received, so the completed list is written back.
    if (completed)
        saveData(exportData(), SavePropertyMode::NOT_UNDOABLE_SILENT);
    const QString selectedName = data.value(BRANCH_JSON_KEY_SELECTED_BRANCH).toString();
    // The first output is the fallback when the stored name is empty or matches no branch.
    SystemViewIO* selected = outputs().isEmpty() ? nullptr : outputs().first();
    for (SystemViewIO* output : outputs())
        if (!selectedName.isEmpty() && output->name() == selectedName)
            selected = output;
    _select(selected);
    const double height = 40 + 22.0 * count;
    setinstanceMinimumHeight(height);
    setinstanceHeight(height);
}

QJsonObject BranchController::exportData() const
{
    return _data(_selected ? _selected->name() : QString(), _names());
}

// Only the data gains a name here; updateFromData is where an output is created for it.
void BranchController::createBranch()
{
    saveData(_data(_selected ? _selected->name() : QString(), _names() << _defaultName()), SavePropertyMode::UNDOABLE);
}

void BranchController::deleteBranch(SystemViewIO* outputToDelete)
{
    if (!outputToDelete || !canDeleteBranch() || !instance())
        return;
    // The index is taken while the output is still listed; it serves both to remove the name and
    // as an argument to the document handler.
    const qint64 index = outputs().indexOf(outputToDelete);
    if (index < 0)
        return;
    QStringList names = _names();
    names.removeAt(index);
    // Deleting the selected b from a, b, c leaves a, c and selects a; deleting any other branch
    // keeps the selection.
    const QString selected = (_selected && _selected != outputToDelete) ? _selected->name() : names.value(0);
    SystemDocumentHandler::instance()->deleteToolInstanceSystemViewIO(instance(), outputToDelete, _data(selected, names), index);
}

void BranchController::renameBranch(SystemViewIO* outputToRename, const QString& newName)
{
    if (!outputToRename || !instance() || newName == outputToRename->name() || newName.isEmpty())
        return;
    // (an IO that is not one of the branches, "spreading" say, names no branch)
    const qint64 index = outputs().indexOf(outputToRename);
    if (index < 0)
        return;
    QString used = newName;
    // Keeps names unique by adding a number: if x and x_1 are taken, x becomes x_2.
    for (int i = 1; isBranchNameAlreadyUsed(used); ++i)
        used = QStringLiteral("%1_%2").arg(newName).arg(i);
    QStringList names = _names();
    names[index] = used;
    // The selection is stored by name, so it has to follow when the selected branch is renamed.
    const QString selected = outputToRename == _selected ? used : (_selected ? _selected->name() : QString());
    SystemDocumentHandler::instance()->renameToolInstanceSystemViewIO(instance(), outputToRename, used, _data(selected, names));
}

void BranchController::moveBranchInList(int oldIndex, int newIndex)
{
    const int count = int(outputs().size());
    if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex >= count || oldIndex == newIndex)
        return;
    // Move first: _names() reads the order from the outputs, so the saved data then holds the new
    // one.
    outputsModel()->move(oldIndex, newIndex);
    saveData(_data(_selected ? _selected->name() : QString(), _names()), SavePropertyMode::UNDOABLE);
}

void BranchController::selectBranch(SystemViewIO* output)
{
    if (!output || output == _selected || !outputs().contains(output))
        return;
    // _selected is not touched here; the choice is saved as an undoable change, and updateFromData
    // applies a selection found in its data.
    saveData(_data(output->name(), _names()), SavePropertyMode::UNDOABLE);
}

QPointF BranchController::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    const double w = instanceWidth();
    const double h = instanceHeight();
    const qsizetype n = outputs().size();
    if (io == _spreading)
        return {0, 11.0 * n + 10};
    if (io == _branch)
        return {0, h - 16};
    if (io && io->isInput())
        return {0, h / 2};
    // An IO that is not one of the outputs gives -1 and falls through to the middle of the right
    // edge.
    const qsizetype k = outputs().indexOf(qobject_cast<SystemViewIO*>(io));
    if (k >= 0)
        return {w, 22.0 * k + 21};
    return {w, h / 2};
}

void BranchController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double w = instanceWidth();
    const double h = instanceHeight();
    const qsizetype n = outputs().size();
    painter.setRenderHint(QPainter::Antialiasing, true);
    instance()->defaultPaintInstance(painter, palette, false, false, false);
    if (_spreading) {
        // With no selection the line runs straight across at the height of the spreading input.
        const double selectedY = _selected ? getPaintPositionOfTriggerOrIO(_selected).y() : 11.0 * n + 10;
        QPen pen(SystemViewBaseInstance::paintIOColor(palette, _spreading), 3, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Drawn before the labels, so the selected badge is painted over whatever part of the line
        // it meets.
        painter.drawPath(BranchItem::createPath(QPointF(5, 11.0 * n + 10), QPointF(w - 11, selectedY), 26, 6));
        SystemViewBaseInstance::paintIO(painter, palette, _spreading, QPointF(0, 11.0 * n + 10), 1);
    }
    if (_branch) {
        SystemViewBaseInstance::paintIO(painter, palette, _branch, QPointF(0, h - 16), 1);
        SystemViewBaseInstance::paintIOLabel(painter, palette, _branch, QPointF(0, h - 16), w, false, 0);
    }
    QFont font(QStringLiteral("Asap"));
    font.setPointSizeF(12);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (qsizetype k = 0; k < n; ++k) {
        SystemViewIO* output = outputs().at(k);
        const double y = 22.0 * k + 21;
        // Long names are capped: at the minimum width of 140 a label gets at most 75, and its text
        // is elided to 71.
        const double width = std::min(std::ceil(w - 65), std::ceil(metrics.horizontalAdvance(output->name()) + 4));
        const QRectF label(w - 11 - width, y - 11, width, 22);
        if (output == _selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToolCommon::DARK_BADGE);
            painter.drawRoundedRect(label, 3, 3);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(ToolCommon::SECONDARY_TEXT);
        }
        painter.drawText(label, Qt::AlignCenter, metrics.elidedText(output->name(), Qt::ElideRight, width - 4));
        SystemViewBaseInstance::paintIO(painter, palette, output, QPointF(w, y), 1);
    }
}
