#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "base/ZkConcatenateListsProxyModel.h"
#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "document/system/packageorelement.h"

// One block of the page of a package or class, tagged with the name of its section.
class DocumentSectionBlock : public QObject
{
    Q_OBJECT
    ARBELO_QML_READONLY_PROPERTY(QString, section)

public:
    explicit DocumentSectionBlock(QObject* parent = nullptr);
};

// The block that heads every section.
class DocumentSectionEmptyBlock : public DocumentSectionBlock
{
    Q_OBJECT

public:
    explicit DocumentSectionEmptyBlock(QObject* parent = nullptr)
        : DocumentSectionBlock(parent)
    {
    }
};

// The block that stands for a section's text (it holds no text of its own).
class DocumentSectionTextBlock : public DocumentSectionBlock
{
    Q_OBJECT

public:
    explicit DocumentSectionTextBlock(QObject* parent = nullptr)
        : DocumentSectionBlock(parent)
    {
    }
};

// A named, titled part of a page; the page concatenates the block lists of its sections.
class DocumentSection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(PackageOrClass* packageOrClass READ packageOrClass NOTIFY packageOrClassChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)
    Q_PROPERTY(qsizetype count READ count NOTIFY countChanged)
    Q_PROPERTY(bool displayCount READ displayCount NOTIFY displayCountChanged)

Q_SIGNALS:
    void nameChanged();
    void packageOrClassChanged();
    // The name until the creator sets a title (usually a translated word).
    ZK_CPP_PROPERTY(QString, title)

public:
    DocumentSection(const QString& name, PackageOrClass* packageOrClass, QObject* parent = nullptr);

    QString name() const { return _name; }
    PackageOrClass* packageOrClass() const { return _packageOrClass; }
    bool isEmpty() const { return _count == 0; }
    qsizetype count() const { return _count; }
    bool displayCount() const { return _displayCount; }

    // Adds the section's block lists, in order, to the page's list (not null).
    virtual void addBlocksToList(ZkConcatenateListsProxyModel* concatenateList) = 0;

Q_SIGNALS:
    void displayCountChanged();
    void isEmptyChanged();
    void countChanged();

protected:
    // A negative count is stored as 0; emits isEmptyChanged when the emptiness flips, then
    // countChanged, and nothing when the value is unchanged.
    void _setcount(qsizetype count);
    void _setdisplayCount(bool value);

private Q_SLOTS:
    void _onpackageOrClassDestroyed(QObject*);

private:
    QString _name;
    PackageOrClass* _packageOrClass = nullptr;
    qsizetype _count = 0;
    bool _displayCount = false;
};

// Shows one text property of an object (the description of a package or class) and follows it:
// an empty block, then a text block while the text is not empty (or was forced).
class DocumentSingleTextSection : public DocumentSection
{
    Q_OBJECT
    Q_PROPERTY(QObject* object READ object NOTIFY objectChanged)
    Q_PROPERTY(QString propertyName READ propertyName CONSTANT)

public:
    DocumentSingleTextSection(const QString& name, PackageOrClass* packageOrClass, QObject* object,
                              const QString& propertyName, QObject* parent = nullptr);
    ~DocumentSingleTextSection() override;

    QObject* object() const { return _object; }
    QString propertyName() const { return _propertyName; }
    bool forceBlockOnClick() const { return _forceBlockOnClick; }
    void setforceBlockOnClick(bool value);

    void addBlocksToList(ZkConcatenateListsProxyModel* concatenateList) override;

    // Shows the text block when the section is empty, even with an empty text.
    Q_INVOKABLE void forceBlock();

Q_SIGNALS:
    void objectChanged();
    void forceBlockOnClickChanged();

private Q_SLOTS:
    void _onPropertyChanged();
    void _onobjectDestroyed(QObject*);

private:
    void _subcribeToProperty();
    void _update(bool force);
    void _useTextBlock();
    void _useEmptyBlock();

    QObject* _object = nullptr;
    QString _propertyName;
    bool _forceBlockOnClick = true;
    ZkCustomItemListModel<DocumentSectionBlock> _blocks;
    DocumentSectionTextBlock* _textBlock = nullptr;
};

// Shows the items of a list model (IOs of one kind, services), each being a block.
class DocumentListSection : public DocumentSection
{
    Q_OBJECT

public:
    DocumentListSection(const QString& name, PackageOrClass* packageOrClass, AbstractZkCustomItemListModel* list,
                        QObject* parent = nullptr);
    ~DocumentListSection() override;

    void addBlocksToList(ZkConcatenateListsProxyModel* concatenateList) override;

private Q_SLOTS:
    void _onListDestroyed();
    void _onListCountChanged();

private:
    void _update();

    QPointer<AbstractZkCustomItemListModel> _list;
    ZkCustomItemListModel<DocumentSectionEmptyBlock> _header;
};
