#include "document/system/documentsection.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QtDebug>

DocumentSectionBlock::DocumentSectionBlock(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// --- DocumentSection ----------------------------------------------------------------------------

DocumentSection::DocumentSection(const QString& name, PackageOrClass* packageOrClass, QObject* parent)
    : QObject(parent)
    , _name(name)
    , _packageOrClass(packageOrClass)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _title = name;
    if (_packageOrClass)
        connect(_packageOrClass, &QObject::destroyed, this, &DocumentSection::_onpackageOrClassDestroyed);
}

void DocumentSection::_setcount(qsizetype count)
{
    count = std::max<qsizetype>(count, 0);
    if (count == _count)
        return;
    const bool wasEmpty = _count == 0;
    _count = count;
    if (wasEmpty != (_count == 0))
        Q_EMIT isEmptyChanged();
    Q_EMIT countChanged();
}

void DocumentSection::_setdisplayCount(bool value)
{
    if (_displayCount == value)
        return;
    _displayCount = value;
    Q_EMIT displayCountChanged();
}

void DocumentSection::_onpackageOrClassDestroyed(QObject*)
{
    _packageOrClass = nullptr;
    Q_EMIT packageOrClassChanged();
}

// --- DocumentSingleTextSection ------------------------------------------------------------------

DocumentSingleTextSection::DocumentSingleTextSection(const QString& name, PackageOrClass* packageOrClass,
                                                     QObject* object, const QString& propertyName, QObject* parent)
    : DocumentSection(name, packageOrClass, parent)
    , _propertyName(propertyName)
{
    Q_ASSERT(packageOrClass);
    Q_ASSERT(object);
    Q_ASSERT(!propertyName.isEmpty());
    _object = object;
    connect(_object, &QObject::destroyed, this, &DocumentSingleTextSection::_onobjectDestroyed);
    Q_EMIT objectChanged();
    _subcribeToProperty();
    auto* emptyBlock = new DocumentSectionEmptyBlock();
    emptyBlock->setsection(name);
    _blocks.appendRow(emptyBlock);
    _update(true);
}

DocumentSingleTextSection::~DocumentSingleTextSection()
{
    _textBlock = nullptr;
    _blocks.deleteAllItems();
}

void DocumentSingleTextSection::setforceBlockOnClick(bool value)
{
    if (_forceBlockOnClick == value)
        return;
    _forceBlockOnClick = value;
    Q_EMIT forceBlockOnClickChanged();
}

void DocumentSingleTextSection::addBlocksToList(ZkConcatenateListsProxyModel* concatenateList)
{
    Q_ASSERT(concatenateList);
    concatenateList->addSourceModel(&_blocks);
}

void DocumentSingleTextSection::forceBlock()
{
    if (count() == 0)
        _useTextBlock();
}

void DocumentSingleTextSection::_subcribeToProperty()
{
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("_onPropertyChanged()"));
    const QMetaObject* objectMeta = _object->metaObject();
    const int index = objectMeta->indexOfProperty(_propertyName.toUtf8().constData());
    Q_ASSERT(index >= 0);
    const QMetaProperty property = objectMeta->property(index);
    Q_ASSERT(property.isReadable());
    if (property.hasNotifySignal())
        connect(_object, property.notifySignal(), this, slot);
    else
        qWarning() << "Property" << _propertyName << "of object" << _object
                 << "does not have a notify signal: section will no be updated";
}

void DocumentSingleTextSection::_onPropertyChanged()
{
    _update(false);
}

void DocumentSingleTextSection::_onobjectDestroyed(QObject*)
{
    _object = nullptr;
    Q_EMIT objectChanged();
}

void DocumentSingleTextSection::_update(bool force)
{
    if (!_object)
        return;
    const QString text = _object->property(_propertyName.toUtf8().constData()).toString();
    if (!force && text.isEmpty() == (count() == 0))
        return;
    if (text.isEmpty())
        _useEmptyBlock();
    else
        _useTextBlock();
}

void DocumentSingleTextSection::_useTextBlock()
{
    if (_textBlock)
        return;
    _textBlock = new DocumentSectionTextBlock();
    _textBlock->setsection(name());
    _blocks.appendRow(_textBlock);
    _setcount(1);
}

void DocumentSingleTextSection::_useEmptyBlock()
{
    if (!_textBlock)
        return;
    DocumentSectionTextBlock* block = _textBlock;
    _textBlock = nullptr;
    _blocks.remove(block);
    block->deleteLater();
    _setcount(0);
}

// --- DocumentListSection ------------------------------------------------------------------------

DocumentListSection::DocumentListSection(const QString& name, PackageOrClass* packageOrClass,
                                         AbstractZkCustomItemListModel* list, QObject* parent)
    : DocumentSection(name, packageOrClass, parent)
    , _list(list)
{
    Q_ASSERT(list);
    connect(list, &AbstractZkCustomItemListModel::countChanged, this, &DocumentListSection::_onListCountChanged);
    connect(list, &QObject::destroyed, this, &DocumentListSection::_onListDestroyed);
    _setdisplayCount(true);
    auto* emptyBlock = new DocumentSectionEmptyBlock();
    emptyBlock->setsection(name);
    _header.appendRow(emptyBlock);
    _update();
}

DocumentListSection::~DocumentListSection()
{
    _header.deleteAllItems();
    if (_list)
        disconnect(_list, nullptr, this, nullptr);
}

void DocumentListSection::addBlocksToList(ZkConcatenateListsProxyModel* concatenateList)
{
    Q_ASSERT(concatenateList);
    concatenateList->addSourceModel(&_header);
    if (_list)
        concatenateList->addSourceModel(_list);
}

void DocumentListSection::_onListDestroyed()
{
    _list = nullptr;
    _setcount(0);
}

void DocumentListSection::_onListCountChanged()
{
    _update();
}

void DocumentListSection::_update()
{
    _setcount(_list ? _list->count() : 0);
}
