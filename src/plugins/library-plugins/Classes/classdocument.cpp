/*
 * Loads the sections of one package or class and chains their blocks into a single list. Setting
 * another element drops the old sections, takes over the new ones and then signals the change. The
 * sections belong to the page and are deleted in _clear, while the element is only watched, so
 * that the page lets go of it when it is destroyed.
 */
#include "classdocument.h"

#include <QDebug>
#include <QJSEngine>

#include "document/system/documentsection.h"
#include "document/system/packageorelement.h"

ClassDocument::ClassDocument(QObject* parent)
    : QObject(parent)
{
    // The script engine may collect the page once no script refers to it, unless it has a parent.
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}

ClassDocument::~ClassDocument()
{
    _clear(false);
}

void ClassDocument::setpackageOrClass(PackageOrClass* packageOrClass)
{
    if (_packageOrClass == packageOrClass)
        return;
    // Sent while the old sections still exist, so listeners can let go of them before _clear
    // deletes them.
    Q_EMIT aboutToLoad();
    if (_packageOrClass) {
        disconnect(_packageOrClass, &PackageOrClass::willBeDestroyed, this,
                   &ClassDocument::_onPackageOrClassWillBeDestroyed);
        disconnect(_packageOrClass, &QObject::destroyed, this, &ClassDocument::_onPackageOrClassDestroyed);
        // Stays silent because isReadyChanged follows below on both paths.
        _clear(false);
    }
    _packageOrClass = packageOrClass;
    if (!packageOrClass) {
        Q_EMIT isReadyChanged();
        Q_EMIT packageOrClassChanged();
        return;
    }
    _sections = packageOrClass->getSections();
    for (DocumentSection* section : std::as_const(_sections)) {
        // An immutable element hides its empty sections: with 5 sections of which 2 are empty, the
        // blocks of 3 are chained. The list of sections still holds all 5.
        if (section && (!section->isEmpty() || !packageOrClass->immutable()))
            section->addBlocksToList(&_sectionsBlocks);
    }
    connect(packageOrClass, &PackageOrClass::willBeDestroyed, this, &ClassDocument::_onPackageOrClassWillBeDestroyed);
    connect(packageOrClass, &QObject::destroyed, this, &ClassDocument::_onPackageOrClassDestroyed);
    Q_EMIT isReadyChanged();
    Q_EMIT packageOrClassChanged();
}

DocumentSection* ClassDocument::getSection(const QString& section, const QVariant&) const
{
    if (section.isEmpty())
        return nullptr;
    for (DocumentSection* candidate : _sections)
        if (candidate && candidate->name() == section)
            return candidate;
    return nullptr;
}

void ClassDocument::autoScrollToSection(DocumentSection* documentSection)
{
    Q_ASSERT(documentSection);
    if (!documentSection)
        return;
    qsizetype index = 0;
    for (QObject* item : _sectionsBlocks) {
        auto* block = qobject_cast<DocumentSectionBlock*>(item);
        if (block && block->section() == documentSection->name()) {
            // The index counts blocks across all sections. If a section's first block is at 3, the
            // view goes to 4, or to 3 when the section is empty.
            Q_EMIT autoScrollToIndex(index + (documentSection->isEmpty() ? 0 : 1), false);
            return;
        }
        ++index;
    }
    qCritical() << "No document block with section" << documentSection->name();
}

void ClassDocument::_onPackageOrClassWillBeDestroyed()
{
    // Runs the normal unload, which also disconnects the destroyed slot, so the slot below acts
    // only when this signal did not come first.
    setpackageOrClass(nullptr);
}

void ClassDocument::_onPackageOrClassDestroyed()
{
    // The element is already down to its QObject part here, so the pointer is just dropped,
    // without touching the element.
    _packageOrClass = nullptr;
    _clear(true);
    Q_EMIT packageOrClassChanged();
}

void ClassDocument::_clear(bool notify)
{
    if (_sections.isEmpty())
        return;
    // The models leave the chained list before their sections are deleted, so the list never
    // refers to a deleted section's blocks. The loop uses a copy because each removal changes the
    // list of sources.
    const QList<QAbstractItemModel*> sources = _sectionsBlocks.sourceModels();
    for (QAbstractItemModel* source : sources)
        _sectionsBlocks.removeSourceModel(source);
    qDeleteAll(_sections);
    _sections.clear();
    if (notify)
        Q_EMIT isReadyChanged();
}
