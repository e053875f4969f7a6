// The documentation page of one package or class: its sections, owned here, and their blocks
// chained into one list for the page's views.
#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include "base/ZkConcatenateListsProxyModel.h"

class DocumentSection;
class PackageOrClass;
// The properties and methods below name these types by pointer only; moc's generated code needs
// the full definitions.
Q_MOC_INCLUDE("document/system/packageorelement.h")
Q_MOC_INCLUDE("document/system/documentsection.h")

class ClassDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PackageOrClass* packageOrClass READ packageOrClass WRITE setpackageOrClass NOTIFY packageOrClassChanged)
    Q_PROPERTY(ZkConcatenateListsProxyModel* sectionsBlocks READ sectionsBlocks CONSTANT)
    Q_PROPERTY(bool isReady READ isReady NOTIFY isReadyChanged)

public:
    explicit ClassDocument(QObject* parent = nullptr);
    ~ClassDocument() override;

    PackageOrClass* packageOrClass() const { return _packageOrClass; }
    void setpackageOrClass(PackageOrClass* packageOrClass);
    // The same list object for the page's whole life; only its content changes with the element.
    ZkConcatenateListsProxyModel* sectionsBlocks() { return &_sectionsBlocks; }
    // Loading happens entirely within setpackageOrClass, so there is no waiting state to report.
    bool isReady() const { return true; }
    // The pointers are valid until the element changes or goes away, as the sections are deleted
    // then.
    const QList<DocumentSection*>& sections() const { return _sections; }

    Q_INVOKABLE DocumentSection* getSection(const QString& section, const QVariant& qmlExtraFlag = {}) const;
    Q_INVOKABLE void autoScrollToSection(DocumentSection* documentSection);

Q_SIGNALS:
    void packageOrClassChanged();
    void aboutToLoad();
    void isReadyChanged();
    void autoScrollToIndex(qsizetype index, bool expand);

private Q_SLOTS:
    void _onPackageOrClassWillBeDestroyed();
    void _onPackageOrClassDestroyed();

private:
    void _clear(bool notify);

    // Not owned; set back to null when the element announces or completes its destruction.
    PackageOrClass* _packageOrClass = nullptr;
    ZkConcatenateListsProxyModel _sectionsBlocks;
    // Owned, including empty sections whose blocks are not in the list.
    QList<DocumentSection*> _sections;
};
