/*
 * Implements a class whose inputs, outputs, attributes and services carry rich-text descriptions,
 * and whose IOs may also have a constraint and a detailed type. JSON comes in through the init
 * methods, which clear the class and then create elements through createIO and createService;
 * export walks the lists in order. Each element sits both in an ordered list and in a hash by
 * name, and the two must change together. Changes in elements reach the class through
 * recomputeConflicts, and the _compute methods compare an element with an agent's one and return
 * the differences as Conflict objects.
 */
#include "OmbClass/ombclass.h"

#include "OmbClass/ombclasscommands.h"
#include "OmbClass/ombconflict.h"
#include "undoredo/undoredo.h"

#include <QLocale>
#include <QPoint>
#include <QPointF>
#include <QRegularExpression>
#include <QtDebug>
#include <cmath>

#include "document/system/documentsection.h"
#include "document/system/library.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

const QString OmbClassIO::JSON_KEY_DESCRIPTION = QStringLiteral("description");
// The constraint is saved as one text, such as "min 5", "[0,10]" or "~ [a-z]+", written by
// OmbConstraint::format and read back by OmbConstraint::parse.
const QString OmbClassIO::JSON_KEY_CONSTRAINT = QStringLiteral("constraint");
const QString OmbClassIO::JSON_KEY_DETAILEDTYPE = QStringLiteral("detailed_type");
const QString OmbClassServiceArgument::JSON_KEY_DESCRIPTION = QStringLiteral("description");
const QString OmbClass::JSON_KEY_INPUTS = QStringLiteral("inputs");
const QString OmbClass::JSON_KEY_OUTPUTS = QStringLiteral("outputs");
const QString OmbClass::JSON_KEY_ATTRIBUTES = QStringLiteral("attributes");
const QString OmbClass::JSON_KEY_SERVICES = QStringLiteral("services");
const QString OmbClass::JSON_AGENT_KEY_PARAMETERS = QStringLiteral("parameters");
// Same text as OmbClassIO::JSON_KEY_DETAILEDTYPE but another meaning: in a saved class the value
// is the uuid of a detailed type, in an agent's definition it is the type's full name.
const QString OmbClass::JSON_AGENT_KEY_DETAILED_TYPE = QStringLiteral("detailed_type");
const QString OmbClass::JSON_AGENT_KEY_SPECIFICATION = QStringLiteral("specification");
const QUrl OmbClass::CLASS_IOA_BLOCK_URL(QStringLiteral("qrc:/qml/OmbClass/Blocks/IOABlock.qml"));
const QUrl OmbClass::CLASS_SERVICE_BLOCK_URL(QStringLiteral("qrc:/qml/OmbClass/Blocks/ServiceBlock.qml"));
const QUrl OmbClass::CLASS_IOA_BLOCK_ENTRY_URL(QStringLiteral("qrc:/qml/OmbClass/BlockEntries/IOABlockEntry.qml"));
const QUrl OmbClass::CLASS_SERVICE_BLOCK_ENTRY_URL(QStringLiteral("qrc:/qml/OmbClass/BlockEntries/ServiceBlockEntry.qml"));

namespace {
// Reads an HTML description; plain text is wrapped into HTML and marks the document as changed.
void ombReadDescription(const QJsonObject& json, const QString& key, QList<JsonDocumentError>* errors,
                        const QString& path, const std::function<void(const QString&)>& store)
{
    // An absent key is no error and leaves the element's description untouched. So does a value
    // that is not a string, though that one is reported when the caller collects errors.
    if (!json.contains(key))
        return;
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_A_STRING).arg(JsonPath::key(path, key)));
        return;
    }
    const QString html = ArbeloUtils::ensureHtmlDescription(value.toString());
    // The wrapped text differs from what the file holds, and no undo command stands for that
    // difference, so the document has to be flagged directly.
    if (html != value.toString())
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    store(html);
}

// Fills up to two entries from one description: one made safe for C source, one as plain text.
// Each is left out when its text is empty, so a template can test for the key.
void ombExportDescription(const QString& description, QHash<QString, QString>& dict)
{
    const QString safe = ArbeloUtils::cSafeStringFromRichText(description);
    if (!safe.isEmpty())
        dict.insert(QStringLiteral("description"), safe);
    const QString plain = ArbeloUtils::plainTextFromRichText(description);
    if (!plain.isEmpty())
        dict.insert(QStringLiteral("plainTextDescription"), plain);
}
} // namespace

// --- Constraints -------------------------------------------------------------------------------

namespace OmbConstraint {

// Strict reading of an int. The pattern lets through just an optional sign and digits, so "1,000"
// or "5.0" is refused before the locale code sees it. A number too large for int, such as
// "3000000000", matches the pattern but fails in the conversion. On failure *value is left alone;
// value may be null when only the check matters.
bool parseInteger(const QString& text, int* value)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(text).hasMatch())
        return false;
    bool ok = false;
    const int parsed = QLocale::c().toInt(text, &ok);
    if (ok && value)
        *value = parsed;
    return ok;
}

// Accepts "5", "5.", ".5" and "-1.5e3", always with a dot whatever the user's locale. Words such
// as "nan" and "inf" fail the pattern, and "1e999" fails afterwards because it has no finite
// value. As with parseInteger, *value is written only on success and may be null.
bool parseDouble(const QString& text, double* value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

QString formatDouble(double value)
{
    // The shortest text that reads back to the same double: a save never alters a bound.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Decides which constraints an IO of this value type can be offered. An empty list means that the
// type takes none, as for BOOL or DATA.
QList<IOConstraintType::Value> possibleKinds(IOValueType::Value valueType)
{
    switch (valueType) {
    case IOValueType::INTEGER:
    case IOValueType::DOUBLE:
        return {IOConstraintType::MIN, IOConstraintType::MAX, IOConstraintType::RANGE};
    case IOValueType::STRING:
        return {IOConstraintType::REGEXP};
    default:
        return {};
    }
}

namespace {
bool isNumeric(IOValueType::Value valueType)
{
    return valueType == IOValueType::INTEGER || valueType == IOValueType::DOUBLE;
}

// Looks at the stored type, not at convertibility: a QString "5" could be converted to a number
// but is not accepted as one.
bool isNumber(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Int || id == QMetaType::Double || id == QMetaType::LongLong;
}

// A range travels as a point, with the low bound in x and the high bound in y: QPoint for
// integers, QPointF for doubles.
bool isPoint(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QPoint || id == QMetaType::QPointF;
}
} // namespace

// Checks a typed value, where parse checks text. NONE has no valid value, so it answers false, and
// a kind that does not suit the value type is refused as well.
bool isValueValid(IOConstraintType::Value kind, const QVariant& value, IOValueType::Value valueType)
{
    switch (kind) {
    case IOConstraintType::MIN:
    case IOConstraintType::MAX:
        return isNumeric(valueType) && isNumber(value) && std::isfinite(value.toDouble());
    case IOConstraintType::RANGE: {
        if (!isNumeric(valueType) || !isPoint(value))
            return false;
        const QPointF range = value.toPointF();
        // Equal bounds are allowed, so [3,3] is a valid range, while [4,3] is not.
        return std::isfinite(range.x()) && std::isfinite(range.y()) && range.x() <= range.y();
    }
    case IOConstraintType::REGEXP:
        return value.metaType().id() == QMetaType::QString && !value.toString().isEmpty()
               && QRegularExpression(value.toString()).isValid();
    case IOConstraintType::NONE:
        break;
    }
    return false;
}

// Gives the text form of a constraint, or an empty string when there is nothing usable to write.
// With forCodeGen false the result can be read back by parse: MIN with 5 gives "min 5", RANGE with
// QPointF(0.5, 2) gives "[0.5,2]". With forCodeGen true a range becomes "range [0.5,2]", which
// parse rejects, so that form must not be saved.
QString format(IOConstraintType::Value kind, const QVariant& value, IOValueType::Value valueType, bool forCodeGen)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Bounds arrive as doubles because QPoint is widened to QPointF. An int fits a double exactly,
    // so the cast back to a whole number loses nothing.
    const auto number = [valueType](double x) {
        return valueType == IOValueType::INTEGER ? QString::number(qint64(x)) : formatDouble(x);
    };
    switch (kind) {
    case IOConstraintType::MIN:
    case IOConstraintType::MAX:
        if (!isNumber(value))
            return {};
        return QStringLiteral("%1 %2").arg(kind == IOConstraintType::MIN ? QStringLiteral("min") : QStringLiteral("max"),
                                           valueType == IOValueType::INTEGER ? QString::number(value.toInt())
                                                                             : formatDouble(value.toDouble()));
    case IOConstraintType::RANGE: {
        // The stored value may not match the kind, for instance a single number kept after a
        // change from MIN to RANGE. An empty text then keeps the half-edited constraint out of the
        // output.
        if (!isNumeric(valueType) || !isPoint(value))
            return {};
        const QPointF range = value.toPointF();
        const QString text = QStringLiteral("[%1,%2]").arg(number(range.x()), number(range.y()));
        return forCodeGen ? QStringLiteral("range ") + text : text;
    }
    case IOConstraintType::REGEXP:
        return value.toString().isEmpty() ? QString() : QStringLiteral("~ ") + value.toString();
    case IOConstraintType::NONE:
        break;
    }
    return {};
}

// Reads the text form in two steps: the start of the text picks the kind, then the value is
// checked against the value type. The outputs are reset first and *kind and *value end up filled
// together, so after a failure they say "no constraint" and the caller can store them as they are.
// Empty text succeeds with no constraint. kind, value and error must not be null; *error is
// written only on failure.
bool parse(const QString& text, IOValueType::Value valueType, IOConstraintType::Value* kind, QVariant* value,
           const QString& path, QString* error)
{
    *kind = IOConstraintType::NONE;
    *value = QVariant();
    if (text.isEmpty())
        return true;
    // Splitting on single spaces makes the format exact: "min 5" gives two parts, while "min  5"
    // with two spaces gives three and is refused below.
    const QStringList parts = text.split(QLatin1Char(' '));
    const QString trimmed = text.trimmed();
    IOConstraintType::Value found = IOConstraintType::NONE;
    if (parts.first() == QLatin1String("min"))
        found = IOConstraintType::MIN;
    else if (parts.first() == QLatin1String("max"))
        found = IOConstraintType::MAX;
    else if (parts.first() == QLatin1String("~"))
        found = IOConstraintType::REGEXP;
    else if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        found = IOConstraintType::RANGE;

    // These value types refuse every non-empty text, even a well-formed one, and the message names
    // the type instead of the text.
    switch (valueType) {
    case IOValueType::WILDCARD:
    case IOValueType::WILDCARD_SINGLE_MAPPING:
    case IOValueType::BOOL:
    case IOValueType::IMPULSION:
    case IOValueType::DATA:
        *error = QStringLiteral("%1 '%2' type can't have a constraint")
                     .arg(path, IOValueType::instance()->enumToString(valueType));
        return false;
    default:
        break;
    }
    // The two-value form of arg fills both places in one pass, so a "%1" inside the user's own
    // text is not taken for a placeholder.
    const QString invalid = QStringLiteral("%1 '%2' is invalid");
    switch (found) {
    case IOConstraintType::NONE:
        *error = invalid.arg(path, text);
        return false;
    case IOConstraintType::MIN:
    case IOConstraintType::MAX: {
        if (parts.size() != 2) {
            *error = invalid.arg(path, text);
            return false;
        }
        int integer = 0;
        double real = 0;
        // The number must fit the value type: "min 2.5" is fine for DOUBLE but fails for INTEGER,
        // and any min or max fails for STRING.
        if (valueType == IOValueType::INTEGER && parseInteger(parts.at(1), &integer)) {
            *value = integer;
        } else if (valueType == IOValueType::DOUBLE && parseDouble(parts.at(1), &real)) {
            *value = real;
        } else {
            *error = invalid.arg(path, parts.at(1));
            return false;
        }
        break;
    }
    case IOConstraintType::RANGE: {
        // Drops the two brackets and cuts at the comma. "[ 1 , 5 ]" gives " 1 " and " 5 ", trimmed
        // to 1 and 5. "[1]" and "[1,2,3]" do not give two bounds and are refused.
        const QStringList bounds = trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char(','));
        if (bounds.size() != 2) {
            *error = invalid.arg(path, text);
            return false;
        }
        const QString low = bounds.at(0).trimmed();
        const QString high = bounds.at(1).trimmed();
        int lowInteger = 0, highInteger = 0;
        double lowReal = 0, highReal = 0;
        // Both bounds must parse and be in order, so "[5,1]" is reported as invalid and not
        // swapped.
        if (valueType == IOValueType::INTEGER && parseInteger(low, &lowInteger) && parseInteger(high, &highInteger)
            && highInteger >= lowInteger) {
            *value = QPoint(lowInteger, highInteger);
        } else if (valueType == IOValueType::DOUBLE && parseDouble(low, &lowReal) && parseDouble(high, &highReal)
                   && highReal >= lowReal) {
            *value = QPointF(lowReal, highReal);
        } else {
            *error = QStringLiteral("%1 '[%2, %3]' is invalid").arg(path, low, high);
            return false;
        }
        break;
    }
    case IOConstraintType::REGEXP: {
        // Skips "~ " and keeps the rest whole, taken from text and not from parts, because a
        // pattern may contain spaces. A lone "~" leaves an empty pattern, which is refused.
        const QString pattern = text.mid(2);
        if (pattern.isEmpty() || !QRegularExpression(pattern).isValid()) {
            *error = QStringLiteral("%1 Regex '%2' is invalid").arg(path, pattern);
            return false;
        }
        *value = pattern;
        break;
    }
    }
    *kind = found;
    return true;
}

} // namespace OmbConstraint

// --- Elements -----------------------------------------------------------------------------------

OmbClassIO::OmbClassIO(IOType::Value kind, const QString& name, IOValueType::Value valueType, QObject* parent)
    : IO(kind, name, valueType, parent)
{
    // A change of description, kind or value may create or settle a conflict, so each is passed on
    // as the one signal that the owning class listens to in createIO.
    connect(this, &OmbClassIO::descriptionChanged, this, &IO::recomputeConflicts);
    connect(this, &OmbClassIO::constraintTypeChanged, this, &IO::recomputeConflicts);
    connect(this, &OmbClassIO::constraintValueChanged, this, &IO::recomputeConflicts);
    connect(this, &IO::valueTypeChanged, this, &OmbClassIO::_updatePossibleConstraints);
    // The connection above serves later changes only; the value type given to the constructor
    // needs this first call.
    _updatePossibleConstraints();
}

void OmbClassIO::_updatePossibleConstraints()
{
    // The list is rebuilt from nothing on each change of value type, so items taken from it must
    // not be kept across such a change.
    _possibleConstraints.deleteAllItems();
    for (IOConstraintType::Value kind : OmbConstraint::possibleKinds(valueType()))
        _possibleConstraints.appendEnumValue(kind);
}

// Tells whether the present value may survive a change of kind. MIN, MAX and RANGE form one group;
// any other kind matches only itself.
bool OmbClassIO::_sameCategoryOfConstraintType(IOConstraintType::Value type) const
{
    const auto numeric = [](IOConstraintType::Value kind) {
        return kind == IOConstraintType::MIN || kind == IOConstraintType::MAX || kind == IOConstraintType::RANGE;
    };
    return type == _constraintType || (numeric(type) && numeric(_constraintType));
}

// Changing the kind within the numeric group keeps the value: MIN 5 becomes MAX 5. Going from NONE
// to MIN, or from MIN to REGEXP, clears it. Callers that set both must therefore set the kind
// first and the value second, or the new value is lost.
void OmbClassIO::setconstraintType(IOConstraintType::Value type)
{
    if (type == _constraintType)
        return;
    // The value is cleared while the old kind still stands, so listeners never see a new kind
    // paired with a value from another group.
    if (!_sameCategoryOfConstraintType(type))
        setconstraintValue(QVariant());
    _constraintType = type;
    Q_EMIT constraintTypeChanged();
}

void OmbClassIO::setconstraintValue(const QVariant& value)
{
    // Comparing the values alone is not enough: QVariant treats int 5 and double 5.0 as equal,
    // though they are stored types that differ here. The type check lets such a change through.
    if (value == _constraintValue && value.metaType() == _constraintValue.metaType())
        return;
    _constraintValue = value;
    Q_EMIT constraintValueChanged();
}

QString OmbClassIO::formatConstraint(bool forCodeGen) const
{
    return OmbConstraint::format(_constraintType, _constraintValue, valueType(), forCodeGen);
}

// A kind chosen without a value restricts nothing yet, so it counts as NONE. Conflict detection
// uses this to avoid a difference over a constraint that is still being filled in.
IOConstraintType::Value OmbClassIO::effectiveConstraintType() const
{
    return _constraintValue.isValid() ? _constraintType : IOConstraintType::NONE;
}

// Writes just what is set, so a plain IO adds no keys here. The detailed type goes out as its
// uuid, not as its contents.
void OmbClassIO::_customExportToJsonObject(QJsonObject& json) const
{
    if (!description().isEmpty())
        json.insert(JSON_KEY_DESCRIPTION, description());
    if (detailedType())
        json.insert(JSON_KEY_DETAILEDTYPE, detailedType()->uuid());
    if (_constraintType != IOConstraintType::NONE) {
        const QString constraint = formatConstraint(false);
        // A kind whose value is missing or does not fit formats to nothing and is not saved; after
        // a reload the IO has no constraint.
        if (!constraint.isEmpty())
            json.insert(JSON_KEY_CONSTRAINT, constraint);
    }
}

void OmbClassIO::_customExportToCodeGen(QHash<QString, QString>& dict) const
{
    ombExportDescription(description(), dict);
    // Uses the code generation form, where a range carries the word "range" in front, unlike the
    // saved form.
    const QString constraint = formatConstraint(true);
    if (!constraint.isEmpty())
        dict.insert(QStringLiteral("constraint"), constraint);
}

OmbClassServiceArgument::OmbClassServiceArgument(const QString& name, IOValueType::Value valueType,
                                                 const QString& description, QObject* parent)
    : ServiceArgument(name, valueType, parent)
{
    // The member is written directly and before the connection, so building an argument announces
    // no change.
    _description = description;
    connect(this, &OmbClassServiceArgument::descriptionChanged, this, &ServiceArgument::recomputeConflicts);
}

void OmbClassServiceArgument::customLoadFromJson(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                 const QString& path)
{
    ombReadDescription(json, JSON_KEY_DESCRIPTION, errors, path, [this](const QString& html) { setdescription(html); });
}

void OmbClassServiceArgument::_customExportToJsonObject(QJsonObject& json) const
{
    if (!description().isEmpty())
        json.insert(JSON_KEY_DESCRIPTION, description());
}

void OmbClassServiceArgument::_customExportToCodeGen(QHash<QString, QString>& dict) const
{
    ombExportDescription(description(), dict);
}

OmbClassReply::OmbClassReply(const QString& name, QObject* parent)
    : Reply(name, parent)
{
}

// Arguments must be of this type for their descriptions to be loaded, saved and compared: the
// conflict methods cast to it and return nothing for another type. The new object has no QObject
// parent.
ServiceArgument* OmbClassReply::_createCustomArgument(const QString& name, IOValueType::Value valueType)
{
    return new OmbClassServiceArgument(name, valueType, QString());
}

OmbClassService::OmbClassService(const QString& name, QObject* parent)
    : Service(name, parent)
{
}

// Same rule as for replies: a plain ServiceArgument would carry no description and would be passed
// over by the conflict checks.
ServiceArgument* OmbClassService::_createCustomArgument(const QString& name, IOValueType::Value valueType)
{
    return new OmbClassServiceArgument(name, valueType, QString());
}

// Replies made here in turn create OmbClassServiceArgument objects, so the custom type holds at
// both levels below a service.
Reply* OmbClassService::_createCustomReply(const QString& name)
{
    return new OmbClassReply(name);
}

// --- OmbClass -----------------------------------------------------------------------------------

OmbClass::OmbClass(const QString& uuid, QObject* parent)
    : Class(ReservedClassType::OMB_CLASS, uuid, parent)
{
}

OmbClass::~OmbClass()
{
    // Emptied here, while the lists and hashes are still alive, because members are destroyed only
    // after the destructor body has run.
    _clear();
}

// Maps a kind to its list. _index covers the same kinds, so a caller that got a list may use the
// matching hash without another check. A value outside the enum gives null.
ZkCustomItemListModel<IO>* OmbClass::_list(IOType::Value kind)
{
    switch (kind) {
    case IOType::INPUT:
        return &_inputs;
    case IOType::OUTPUT:
        return &_outputs;
    case IOType::ATTRIBUTE:
        return &_attributes;
    }
    return nullptr;
}

QHash<QString, OmbClassIO*>* OmbClass::_index(IOType::Value kind)
{
    switch (kind) {
    case IOType::INPUT:
        return &_inputsByName;
    case IOType::OUTPUT:
        return &_outputsByName;
    case IOType::ATTRIBUTE:
        return &_attributesByName;
    }
    return nullptr;
}

// Adds one list section for each kind of element after those of the base class. The ids stay
// fixed, while the titles are marked for translation in the table and translated when the sections
// are built.
QList<DocumentSection*> OmbClass::getSections()
{
    QList<DocumentSection*> sections = Class::getSections();
    const std::tuple<const char*, const char*, AbstractZkCustomItemListModel*> lists[] = {
        {"inputs", QT_TR_NOOP("Inputs"), &_inputs},
        {"outputs", QT_TR_NOOP("Outputs"), &_outputs},
        {"attributes", QT_TR_NOOP("Attributes"), &_attributes},
        {"services", QT_TR_NOOP("Services"), &_services}};
    for (const auto& [id, title, list] : lists) {
        auto* section = new DocumentListSection(QString::fromLatin1(id), this, list);
        section->settitle(tr(title));
        sections.append(section);
    }
    return sections;
}

// Picks the QML block from the block's real type. The base class is asked about other blocks, but
// not about null, for which the result is an empty URL.
QUrl OmbClass::getSectionBlockUrl(DocumentSectionBlock* block) const
{
    if (qobject_cast<OmbClassIO*>(block))
        return CLASS_IOA_BLOCK_URL;
    if (qobject_cast<OmbClassService*>(block))
        return CLASS_SERVICE_BLOCK_URL;
    return block ? Class::getSectionBlockUrl(block) : QUrl();
}

QUrl OmbClass::getSectionBlockTableOfContentsEntryUrl(DocumentSectionBlock* block) const
{
    if (qobject_cast<OmbClassIO*>(block))
        return CLASS_IOA_BLOCK_ENTRY_URL;
    if (qobject_cast<OmbClassService*>(block))
        return CLASS_SERVICE_BLOCK_ENTRY_URL;
    return block ? Class::getSectionBlockTableOfContentsEntryUrl(block) : QUrl();
}

// Looks up by exact name within one kind and gives null when nothing is found. The name is not
// cleaned here, so it must be the one the IO really holds.
IO* OmbClass::getIO(IOType::Value kind, const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    switch (kind) {
    case IOType::INPUT:
        return _inputsByName.value(name);
    case IOType::OUTPUT:
        return _outputsByName.value(name);
    case IOType::ATTRIBUTE:
        return _attributesByName.value(name);
    }
    return nullptr;
}

qlonglong OmbClass::getIOIndex(IO* io)
{
    Q_ASSERT(io);
    // The assertion disappears in release builds, where a null IO then gives -1.
    ZkCustomItemListModel<IO>* list = io ? _list(io->type()) : nullptr;
    return list ? list->indexOf(io) : -1;
}

// Single entry point for adding an IO. The name is cleaned and must be free within its kind; an
// input and an output may share a name. An index from 0 to count - 1 inserts at that row, while
// -1, count or anything beyond appends. Null means that nothing was added, so callers must check
// the result.
IO* OmbClass::createIO(IOType::Value kind, const QString& name, IOValueType::Value valueType, qlonglong index)
{
    if (kind == IOType::ATTRIBUTE && (valueType == IOValueType::IMPULSION || valueType == IOValueType::UNKNOWN)) {
        qWarning() << "Cannot create an Attribute of type" << IOValueType::instance()->enumToString(valueType);
        return nullptr;
    }
    ZkCustomItemListModel<IO>* list = _list(kind);
    if (!list) {
        qWarning() << "OmbClass::createIO unsupported type" << IOType::instance()->enumToString(kind);
        return nullptr;
    }
    const QString cleaned = IO::cleanName(name);
    if (cleaned.isEmpty() || getIO(kind, cleaned))
        return nullptr;
    auto* io = new OmbClassIO(kind, cleaned, valueType);
    // The hash is filled before the list, so code that reacts to the new row can already find the
    // IO by name.
    _index(kind)->insert(cleaned, io);
    if (index >= 0 && index < list->count())
        list->insertRow(int(index), io);
    else
        list->appendRow(io);
    // Connected once the IO is in place, followed by one explicit signal for the addition itself.
    connect(io, &IO::recomputeConflicts, this, &Class::recomputeConflicts);
    Q_EMIT recomputeConflicts();
    return io;
}

// An unknown name is ignored silently. Otherwise the IO leaves both the list and the hash before
// it is deleted, so no lookup can return it afterwards.
void OmbClass::removeIO(IOType::Value kind, const QString& name)
{
    IO* io = getIO(kind, name);
    if (!io)
        return;
    disconnect(io, &IO::recomputeConflicts, this, &Class::recomputeConflicts);
    _list(io->type())->remove(io);
    _index(io->type())->remove(name);
    // Deletion waits for the event loop, because code further up the call stack may still be using
    // the IO.
    io->deleteLater();
    Q_EMIT recomputeConflicts();
}

// Both positions refer to existing rows: with three items, 0 to 2 are valid and 3 is refused
// instead of meaning "at the end". Equal positions change nothing.
void OmbClass::moveIO(IOType::Value kind, qlonglong from, qlonglong to)
{
    ZkCustomItemListModel<IO>* list = _list(kind);
    if (!list) {
        qWarning() << "OmbClass::moveIO unsupported type" << IOType::instance()->enumToString(kind);
        return;
    }
    if (from < 0 || from >= list->count() || to < 0 || to >= list->count()) {
        qWarning() << "OmbClass::moveIO refused: index out of range" << from << to;
        return;
    }
    if (from != to)
        list->workaroundMove(from, to);
}

void OmbClass::updateIOName(IOType::Value kind, const QString& oldName, const QString& newName)
{
    if (oldName == newName)
        return;
    auto* io = qobject_cast<OmbClassIO*>(getIO(kind, oldName));
    if (!io) {
        qWarning() << "IO not found";
        return;
    }
    io->setname(newName);
    _index(kind)->remove(oldName);
    // The new key is read back from the IO, so the hash follows the name it really holds after
    // setname.
    _index(kind)->insert(io->name(), io);
}

// Loads one IO and repairs what it can: a missing name is generated, a taken one is replaced by a
// free one, and a bad type becomes UNKNOWN. Each repair is reported when errors is given; with
// null the same repairs happen silently, and the paths that serve only messages are not built.
void OmbClass::loadIOFromJson(IOType::Value kind, const QJsonObject& json, qlonglong index,
                              QList<JsonDocumentError>* errors, const QString& path)
{
    const QString namePath = errors ? JsonPath::key(path, IO::JSON_KEY_NAME) : QString();
    const QString name = s_readCleanedName(json, IO::JSON_KEY_NAME, &IO::cleanName, errors, namePath);
    QString freeName;
    if (!name.isEmpty()) {
        // generateValidIOName returns the same name when it is free, so a difference means that a
        // rename took place.
        freeName = generateValidIOName(kind, name);
        if (errors && freeName != name) {
            const char* message = kind == IOType::INPUT
                                      ? "%1 Class already contains an input named '%2'. Input is renamed '%3"
                                  : kind == IOType::OUTPUT
                                      ? "%1 Class already contains an output named '%2'. Output is renamed '%3"
                                      : "%1 Class already contains an attribute named '%2'. Attribute is renamed '%3";
            JsonPath::report(errors, QString::fromLatin1(message).arg(namePath, name, freeName));
        }
    } else {
        freeName = generateValidIOName(kind, QString());
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::NO_NAME).arg(namePath, freeName));
    }

    IOValueType::Value valueType = IOValueType::UNKNOWN;
    const QString unknown = IOValueType::instance()->enumToString(IOValueType::UNKNOWN);
    const QString typePath = errors ? JsonPath::key(path, IO::JSON_KEY_TYPE) : QString();
    const QJsonValue type = json.value(IO::JSON_KEY_TYPE);
    if (!json.contains(IO::JSON_KEY_TYPE)) {
        if (errors)
            JsonPath::report(errors, QStringLiteral("%1 is missing. Value is set to %2").arg(typePath, unknown));
    } else if (!type.isString()) {
        if (errors)
            JsonPath::report(errors, QStringLiteral("%1 must be a string. Value is set to %2").arg(typePath, unknown));
    } else if (!IOValueType::typesForClassIOAsStrings(kind).contains(type.toString())) {
        if (errors)
            JsonPath::report(errors,
                             QStringLiteral("%1 Invalid value '%2'. Value is set to %3").arg(typePath, type.toString(), unknown));
    } else {
        valueType = IOValueType::enumFromString(type.toString());
    }

    auto* io = qobject_cast<OmbClassIO*>(createIO(kind, freeName, valueType, index));
    // An attribute whose type ended up UNKNOWN stops here, since createIO refuses it; an input or
    // output of that type is kept.
    if (!io)
        return;
    ombReadDescription(json, OmbClassIO::JSON_KEY_DESCRIPTION, errors, path,
                       [io](const QString& html) { io->setdescription(html); });
    if (json.contains(OmbClassIO::JSON_KEY_CONSTRAINT)) {
        IOConstraintType::Value constraintType = IOConstraintType::NONE;
        QVariant constraintValue;
        QString error;
        // Parsed against the type the IO really got, not the text in the file. A value that is not
        // a string reads as empty text and so means no constraint.
        if (!OmbConstraint::parse(json.value(OmbClassIO::JSON_KEY_CONSTRAINT).toString(), io->valueType(),
                                  &constraintType, &constraintValue,
                                  errors ? JsonPath::key(path, OmbClassIO::JSON_KEY_CONSTRAINT) : QString(), &error)
            && errors)
            JsonPath::report(errors, error);
        // Kind before value: setconstraintType would clear a value set earlier. After a failed
        // parse both setters get the "no constraint" results.
        io->setconstraintType(constraintType);
        io->setconstraintValue(constraintValue);
    }
    io->setdetailedTypeUuid(json.value(OmbClassIO::JSON_KEY_DETAILEDTYPE).toString());
}

Service* OmbClass::getService(const QString& name) const
{
    return name.isEmpty() ? nullptr : _servicesByName.value(name);
}

qlonglong OmbClass::getServiceIndex(Service* service)
{
    Q_ASSERT(service);
    return _services.indexOf(service);
}

// Undoes createService: the signal is cut, both containers forget the service, then it is deleted
// later. The hash entry is found by the current name, which is why renames have to go through
// updateServiceName.
void OmbClass::deleteService(Service* service)
{
    Q_ASSERT(service);
    if (!service)
        return;
    disconnect(service, &ServiceCommon::recomputeConflicts, this, &Class::recomputeConflicts);
    _servicesByName.remove(service->name());
    _services.remove(service);
    service->deleteLater();
    Q_EMIT recomputeConflicts();
}

// Same contract as createIO: cleaned and unique name, append when the index is out of range, null
// when refused.
Service* OmbClass::createService(const QString& name, const QJsonArray& argumentsJson, qlonglong index,
                                 QList<JsonDocumentError>* errors, const QString& path)
{
    const QString cleaned = ServiceCommon::cleanName(name);
    if (cleaned.isEmpty() || getService(cleaned))
        return nullptr;
    auto* service = new OmbClassService(cleaned);
    // Arguments are loaded before the service is connected, so their signals do not reach the
    // class; the single emit at the end covers them.
    if (!argumentsJson.isEmpty())
        service->loadArgumentsFromJson(argumentsJson, errors, path);
    _servicesByName.insert(cleaned, service);
    if (index >= 0 && index < _services.count())
        _services.insertRow(int(index), service);
    else
        _services.appendRow(service);
    connect(service, &ServiceCommon::recomputeConflicts, this, &Class::recomputeConflicts);
    Q_EMIT recomputeConflicts();
    return service;
}

// Works like loadIOFromJson for names. Arguments are expected, so a missing or malformed array is
// reported and the service is created without any. Replies are optional: their absence is
// accepted, and only a value that is not an array is an error.
void OmbClass::loadServiceFromJson(const QJsonObject& json, qlonglong index, QList<JsonDocumentError>* errors,
                                   const QString& path)
{
    const QString namePath = errors ? JsonPath::key(path, ServiceCommon::JSON_KEY_NAME) : QString();
    const QString name = s_readCleanedName(json, ServiceCommon::JSON_KEY_NAME, &ServiceCommon::cleanName, errors, namePath);
    QString freeName;
    if (!name.isEmpty()) {
        freeName = generateValidServiceName(name);
        if (errors && freeName != name)
            JsonPath::report(errors, QStringLiteral("%1 Class already contains a service named '%2'. Service is renamed '%3")
                                         .arg(namePath, name, freeName));
    } else {
        freeName = generateValidServiceName(QString());
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::NO_NAME).arg(namePath, freeName));
    }
    QJsonArray arguments;
    const QJsonValue argumentsValue = json.value(ServiceCommon::JSON_KEY_ARGUMENTS);
    if (argumentsValue.isArray())
        arguments = argumentsValue.toArray();
    else if (errors)
        JsonPath::report(errors, QStringLiteral("%1.%2 must be an array").arg(path, ServiceCommon::JSON_KEY_ARGUMENTS));
    Service* service = createService(freeName, arguments, index, errors, path);
    if (!service)
        return;
    // Description and replies need an existing service, so they are loaded after createService,
    // whereas the arguments are passed to it.
    ombReadDescription(json, ServiceCommon::JSON_KEY_DESCRIPTION, errors, path,
                       [service](const QString& html) { service->setdescription(html); });
    if (json.contains(Service::JSON_KEY_REPLIES)) {
        const QString repliesPath = errors ? JsonPath::key(path, Service::JSON_KEY_REPLIES) : QString();
        const QJsonValue replies = json.value(Service::JSON_KEY_REPLIES);
        if (replies.isArray())
            service->loadRepliesFromJson(replies.toArray(), errors, repliesPath);
        else if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_ARRAY).arg(repliesPath));
    }
}

void OmbClass::moveService(qlonglong from, qlonglong to)
{
    if (from < 0 || from >= _services.count() || to < 0 || to >= _services.count()) {
        qWarning() << "OmbClass::moveService refused: index out of range" << from << to;
        return;
    }
    if (from != to)
        _services.workaroundMove(from, to);
}

// Keeps the hash in step with the name, as updateIOName does. The list needs no change, since it
// holds the same object at the same row.
void OmbClass::updateServiceName(const QString& oldName, const QString& newName)
{
    if (oldName == newName)
        return;
    auto* service = qobject_cast<OmbClassService*>(getService(oldName));
    if (!service) {
        qWarning() << "Service not found";
        return;
    }
    service->setname(newName);
    _servicesByName.remove(oldName);
    _servicesByName.insert(service->name(), service);
}

// The hashes hold bare pointers to objects that the lists delete, so they are emptied first;
// otherwise a lookup during the deletion could return a dead object.
void OmbClass::_clear()
{
    _inputsByName.clear();
    _outputsByName.clear();
    _attributesByName.clear();
    _servicesByName.clear();
    _inputs.deleteAllItems();
    _outputs.deleteAllItems();
    _attributes.deleteAllItems();
    _services.deleteAllItems();
}

QJsonObject OmbClass::_customExportToJson() const
{
    QJsonObject json;
    const std::pair<const QString*, const ZkCustomItemListModel<IO>*> kinds[] = {
        {&JSON_KEY_INPUTS, &_inputs}, {&JSON_KEY_OUTPUTS, &_outputs}, {&JSON_KEY_ATTRIBUTES, &_attributes}};
    for (const auto& [key, list] : kinds) {
        // An empty list writes no key, and loading treats a missing key as an empty list, so the
        // round trip holds.
        if (list->isEmpty())
            continue;
        QJsonArray array;
        for (IO* io : list->toList())
            array.append(io->exportToJsonObject());
        json.insert(*key, array);
    }
    if (!_services.isEmpty()) {
        QJsonArray array;
        for (Service* service : _services.toList())
            array.append(service->exportToJsonObject());
        json.insert(JSON_KEY_SERVICES, array);
    }
    return json;
}

// Loads one array of IOs. key and kind are separate so that the agent's "parameters" can be loaded
// as attributes by the same code.
void OmbClass::_loadIOsFromJson(const QJsonObject& json, const QString& key, IOType::Value kind,
                                QList<JsonDocumentError>* errors, const QString& path)
{
    if (json.isEmpty() || !json.contains(key))
        return;
    const QString keyPath = errors ? JsonPath::key(path, key) : QString();
    const QJsonValue value = json.value(key);
    if (!value.isArray()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_ARRAY).arg(keyPath));
        return;
    }
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString elementPath = errors ? JsonPath::index(keyPath, i) : QString();
        // An entry that is not an object is skipped and the others still load. Index -1 appends
        // each one, which keeps the order of the array.
        if (array.at(i).isObject())
            loadIOFromJson(kind, array.at(i).toObject(), -1, errors, elementPath);
        else if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_OBJECT).arg(elementPath));
    }
}

void OmbClass::_customInitFromJson(const QJsonObject& definition, QList<JsonDocumentError>* errors, const QString& path)
{
    // Loading replaces the content and does not merge. Without this, elements from an earlier load
    // would stay and force renames on the new ones.
    _clear();
    _loadIOsFromJson(definition, JSON_KEY_INPUTS, IOType::INPUT, errors, path);
    _loadIOsFromJson(definition, JSON_KEY_OUTPUTS, IOType::OUTPUT, errors, path);
    _loadIOsFromJson(definition, JSON_KEY_ATTRIBUTES, IOType::ATTRIBUTE, errors, path);
    if (!definition.contains(JSON_KEY_SERVICES))
        return;
    const QString servicesPath = errors ? JsonPath::key(path, JSON_KEY_SERVICES) : QString();
    const QJsonValue services = definition.value(JSON_KEY_SERVICES);
    if (!services.isArray()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_ARRAY).arg(servicesPath));
        return;
    }
    const QJsonArray array = services.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (array.at(i).isObject())
            loadServiceFromJson(array.at(i).toObject(), -1, nullptr, QString());
        else if (errors)
            JsonPath::report(errors,
                             QString::fromLatin1(JsonMessages::MUST_BE_AN_OBJECT).arg(JsonPath::index(servicesPath, i)));
    }
}

// Loads an agent's definition in three steps whose order matters. The ordinary load creates the
// IOs but takes the text under "detailed_type" for a uuid. The second step finds those IOs by name
// and replaces that uuid with a real type. Parameters come last and are added to the attributes,
// so one that shares a name with an attribute is the one renamed.
void OmbClass::_customInitFromRuvideviDefinition(const QJsonObject& definition, bool addToLibrary,
                                                 QList<JsonDocumentError>* errors, const QString& path)
{
    _customInitFromJson(definition, errors, path);
    _loadDetailedTypesFromOmbDefinition(definition, JSON_KEY_INPUTS, IOType::INPUT, addToLibrary);
    _loadDetailedTypesFromOmbDefinition(definition, JSON_KEY_OUTPUTS, IOType::OUTPUT, addToLibrary);
    _loadDetailedTypesFromOmbDefinition(definition, JSON_KEY_ATTRIBUTES, IOType::ATTRIBUTE, addToLibrary);
    if (definition.contains(JSON_AGENT_KEY_PARAMETERS))
        _loadIOsFromJson(definition, JSON_AGENT_KEY_PARAMETERS, IOType::ATTRIBUTE, errors, path);
}

// Gives each named IO its detailed type in one of three ways. A library type with the same full
// name and specification is shared. A name unknown to the library is added to it when addToLibrary
// is set. In the remaining cases the IO gets a type of its own. Entries without a type name, or
// whose IO is not found, are skipped.
void OmbClass::_loadDetailedTypesFromOmbDefinition(const QJsonObject& definition, const QString& key,
                                                   IOType::Value kind, bool addToLibrary)
{
    const QJsonValue value = definition.value(key);
    if (!value.isArray())
        return;
    Library* library = SystemDocumentHandler::instance()->library();
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject json = element.toObject();
        IO* io = getIO(kind, json.value(IO::JSON_KEY_NAME).toString());
        const QString fullName = json.value(JSON_AGENT_KEY_DETAILED_TYPE).toString();
        if (!io || fullName.isEmpty())
            continue;
        const QString specification = json.value(JSON_AGENT_KEY_SPECIFICATION).toString();
        DetailedType* existing = library ? library->getDetailedTypeWithFullName(fullName) : nullptr;
        // Specifications are compared as plain text, so a difference in HTML markup alone does not
        // lead to a second type.
        if (existing && ArbeloUtils::plainTextFromRichText(existing->specification())
                            == ArbeloUtils::plainTextFromRichText(specification)) {
            io->setdetailedType(existing);
            io->setdetailedTypeUuid(existing->uuid());
            continue;
        }
        auto* created = new DetailedType();
        created->loadFullName(fullName);
        created->setspecification(specification);
        if (addToLibrary && library && !existing) {
            library->addDetailedType(created);
            io->setdetailedTypeUuid(created->uuid());
            io->setdetailedType(created);
        } else if (addToLibrary && existing) {
            // Another specification under a name the library uses: private to the IO.
            io->setdetailedTypeUuid(created->uuid());
            io->setdetailedType(created, true);
        } else {
            // Reached when the library must not change or there is none. The uuid is emptied on
            // both the type and the IO, because it would refer to something no library holds.
            created->setuuid(QString());
            io->setdetailedTypeUuid(QString());
            io->setdetailedType(created, true);
        }
    }
}

// --- Value-type hook and conflicts --------------------------------------------------------------

void OmbClass::applyUndoRedoCommandsAfterUpdatingIOValueType(IO* io, IOValueType::Value)
{
    auto* ombIO = qobject_cast<OmbClassIO*>(io);
    if (!ombIO) {
        qWarning() << "OmbClass: value-type change of an IO that is not one of this class";
        return;
    }
    UndoRedo::instance()->push(
        new UpdateOmbClassIOConstraintTypeCommand(this, ombIO, IOConstraintType::NONE, QVariant()));
}

namespace {
// Markup does not count: "<b>speed</b>" and "speed" are the same text, so formatting alone raises
// no conflict.
bool sameText(const QString& a, const QString& b)
{
    return ArbeloUtils::plainTextFromRichText(a) == ArbeloUtils::plainTextFromRichText(b);
}

// The conflict gets its own object, so the agent's argument is neither shared nor altered. The
// copy has no QObject parent.
OmbClassServiceArgument* copyArgument(OmbClassServiceArgument* argument)
{
    return new OmbClassServiceArgument(argument->name(), argument->valueType(), argument->description());
}
} // namespace

// Compares description, constraint and detailed type separately and returns zero to three
// conflicts. Each one gets its own divergent copy, with the agent's kind, name and value type plus
// the one property that differs, so the three can be handled independently. An IO of another class
// type gives no conflicts.
QList<Conflict*> OmbClass::_computeCustomIOAConflicts(IO* classIO, IO* agentIO) const
{
    auto* mine = qobject_cast<OmbClassIO*>(classIO);
    auto* theirs = qobject_cast<OmbClassIO*>(agentIO);
    if (!mine || !theirs)
        return {};
    QList<Conflict*> conflicts;
    const auto copy = [theirs] { return new OmbClassIO(theirs->type(), theirs->name(), theirs->valueType()); };
    if (!sameText(mine->description(), theirs->description())) {
        OmbClassIO* divergent = copy();
        divergent->setdescription(theirs->description());
        auto* conflict = new IOADescriptionConflict(mine, divergent);
        conflict->settexts(mine->description(), theirs->description());
        conflicts.append(conflict);
    }
    // Kinds and values both: "min 5" and "max 5" are different constraints.
    if (mine->effectiveConstraintType() != theirs->effectiveConstraintType()
        || mine->constraintValue() != theirs->constraintValue()) {
        OmbClassIO* divergent = copy();
        // Kind first again, because setting it on the fresh copy clears the value.
        divergent->setconstraintType(theirs->constraintType());
        divergent->setconstraintValue(theirs->constraintValue());
        auto* conflict = new IOAConstraintConflict(mine, divergent);
        conflict->settexts(mine->formatConstraint(false), theirs->formatConstraint(false));
        conflicts.append(conflict);
    }
    DetailedType* myType = mine->detailedType();
    DetailedType* theirType = theirs->detailedType();
    // Types match when both are absent, or when name and specification text agree. The uuid is
    // left out on purpose of the comparison, as a private type made from an agent's definition can
    // have an empty one.
    const bool sameType = (!myType && !theirType)
                          || (myType && theirType && myType->name() == theirType->name()
                              && sameText(myType->specification(), theirType->specification()));
    if (!sameType) {
        OmbClassIO* divergent = copy();
        if (theirType) {
            // The copy takes the agent's type over; a shared one stays shared.
            const bool owned = theirs->ownsDetailedType();
            if (owned) {
                // One type must not have two owning IOs, so a type private to the agent's IO is
                // duplicated field by field, uuid included, and the copy belongs to the divergent
                // IO.
                auto* moved = new DetailedType(theirType->uuid());
                moved->setioValueType(theirType->ioValueType());
                moved->setcategory(theirType->category());
                moved->setname(theirType->name());
                moved->setspecification(theirType->specification());
                divergent->setdetailedType(moved, true);
            } else {
                divergent->setdetailedType(theirType);
            }
        }
        auto* conflict = new IOADetailedTypeConflict(mine, divergent);
        // An absent type shows as an empty text, so a type added or removed on one side is still
        // visible in the conflict.
        conflict->settexts(myType ? myType->name() : QString(), theirType ? theirType->name() : QString());
        conflicts.append(conflict);
    }
    return conflicts;
}

// Only the description is compared here. The divergent service holds just the agent's name and
// description, and the agent's complete service goes along as JSON.
QList<Conflict*> OmbClass::_computeCustomServiceConflicts(Service* classService, Service* agentService) const
{
    auto* mine = qobject_cast<OmbClassService*>(classService);
    auto* theirs = qobject_cast<OmbClassService*>(agentService);
    if (!mine || !theirs || sameText(mine->description(), theirs->description()))
        return {};
    auto* divergent = new OmbClassService(theirs->name());
    divergent->setdescription(theirs->description());
    auto* conflict = new ServiceDescriptionConflict(mine, divergent, theirs->exportToJsonObject());
    conflict->settexts(mine->description(), theirs->description());
    return {conflict};
}

// Same scheme for a reply. The class's own service is passed along because the reply alone does
// not tell where it belongs; the JSON argument stays empty.
QList<Conflict*> OmbClass::_computeCustomReplyConflicts(Service* service, Reply* classReply, Reply* agentReply) const
{
    auto* parent = qobject_cast<OmbClassService*>(service);
    auto* mine = qobject_cast<OmbClassReply*>(classReply);
    auto* theirs = qobject_cast<OmbClassReply*>(agentReply);
    if (!parent || !mine || !theirs || sameText(mine->description(), theirs->description()))
        return {};
    auto* divergent = new OmbClassReply(theirs->name());
    divergent->setdescription(theirs->description());
    auto* conflict = new ReplyDescriptionConflict(parent, mine, divergent, QJsonObject());
    conflict->settexts(mine->description(), theirs->description());
    return {conflict};
}

QList<Conflict*> OmbClass::_computeCustomServiceArgumentsConflicts(Service* classService,
                                                                   ServiceArgument* classArgument,
                                                                   Service* agentService,
                                                                   ServiceArgument* agentArgument) const
{
    auto* service = qobject_cast<OmbClassService*>(classService);
    auto* mine = qobject_cast<OmbClassServiceArgument*>(classArgument);
    auto* theirService = qobject_cast<OmbClassService*>(agentService);
    auto* theirs = qobject_cast<OmbClassServiceArgument*>(agentArgument);
    if (!service || !mine || !theirService || !theirs || sameText(mine->description(), theirs->description()))
        return {};
    // The bare service, with nothing but its name, tells which agent service the divergent
    // argument comes from; the compared text travels in the copied argument.
    auto* conflict = new ServiceArgumentDescriptionConflict(service, mine, new OmbClassService(theirService->name()),
                                                            copyArgument(theirs));
    conflict->settexts(mine->description(), theirs->description());
    return {conflict};
}

// The deepest level: an argument is located by service and reply together, so all five objects
// must have the expected types, or no conflict is returned.
QList<Conflict*> OmbClass::_computeCustomReplyArgumentsConflicts(Service* service, Reply* classReply,
                                                                 ServiceArgument* classArgument, Reply* agentReply,
                                                                 ServiceArgument* agentArgument) const
{
    auto* parent = qobject_cast<OmbClassService*>(service);
    auto* reply = qobject_cast<OmbClassReply*>(classReply);
    auto* mine = qobject_cast<OmbClassServiceArgument*>(classArgument);
    auto* theirReply = qobject_cast<OmbClassReply*>(agentReply);
    auto* theirs = qobject_cast<OmbClassServiceArgument*>(agentArgument);
    if (!parent || !reply || !mine || !theirReply || !theirs || sameText(mine->description(), theirs->description()))
        return {};
    auto* conflict = new ReplyArgumentDescriptionConflict(parent, reply, mine, new OmbClassReply(theirReply->name()),
                                                          copyArgument(theirs));
    conflict->settexts(mine->description(), theirs->description());
    return {conflict};
}
