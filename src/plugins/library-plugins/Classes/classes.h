// The controller of one window of the classes library: the list of packages and classes, the
// current element and the selection, and every edit the panel makes (each through the document
// handler, so undoable).
#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariant>

#include "base/ZkCustomItemListModel.h"
#include "global/ioenums.h"
#include "global/arbeloenums.h"
#include "plugins/basearbelolibraryplugin.h"

#include "classeslistitem.h"

// This header handles these types through pointers alone, so forward declarations are enough and
// their headers stay out of it.
class Class;
class DocumentSection;
class DocumentSectionBlock;
class IO;
class Library;
class Package;
class PackageOrClass;
class Reply;
class Service;
class ServiceArgument;
class ServiceCommon;
// The code moc generates needs the complete types behind the pointers used in properties, signals
// and invokable methods. These lines put the includes in moc's output instead of in this header. A
// further QObject type used in such a signature needs its header listed here too.
Q_MOC_INCLUDE("document/system/class.h")
Q_MOC_INCLUDE("document/system/documentsection.h")
Q_MOC_INCLUDE("document/system/io.h")
Q_MOC_INCLUDE("document/system/service.h")
Q_MOC_INCLUDE("document/system/packageorelement.h")

// The pages used when no class type supplies one.
extern const QUrl CLASSES_PACKAGEVIEW_FALLBACK_URL;
// These are global objects defined in a source file. The order in which globals of different
// source files are built is not fixed, so the initializer of another global must not read them.
extern const QUrl CLASSES_CLASSVIEW_FALLBACK_URL;
extern const QUrl CLASSES_BLOCK_FALLBACK_URL;
extern const QUrl CLASSES_BLOCK_TABLE_OF_CONTENTS_ENTRY_FALLBACK_URL;

// Rows live in _listViewModel, while positions are read through _currentList. Creating, copying or
// moving one element checks its name or target, passes the edit to the document handler, then
// selects the element concerned. Elements can be destroyed by an edit or an undo, so the current
// one is held by a QPointer. Rows are held by plain pointers, so a row must leave the selection
// and the lookup table before it is deleted.
class Classes : public BaseArbeloLibraryController
{
    Q_OBJECT
    Q_PROPERTY(int documentViewLeftMargin READ documentViewLeftMargin CONSTANT)
    Q_PROPERTY(int documentViewRightMargin READ documentViewRightMargin CONSTANT)
    Q_PROPERTY(bool newItemIncomingInList READ newItemIncomingInList WRITE setnewItemIncomingInList NOTIFY
                   newItemIncomingInListChanged)
    Q_PROPERTY(PackageOrClass* currentPackageOrClass READ currentPackageOrClass NOTIFY currentPackageOrClassChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* listViewModel READ listViewModel CONSTANT)
    Q_PROPERTY(SortFilterAlphaPackageOrClass* currentList READ currentList CONSTANT)
    Q_PROPERTY(qsizetype nbClassesListItemDragged READ nbClassesListItemDragged NOTIFY nbClassesListItemDraggedChanged)

public:
    static const QString NEW_SERVICE_ARGUMENT_NAME;
    static const QString NEW_REPLY_ARGUMENT_NAME;

    Classes(bool isPrimaryWindow, bool leftPanelVisible, QObject* parent = nullptr);
    ~Classes() override;

    // Whether the classes library opens that object: a package or class, or a class instance
    // with its class.
    static bool canOpen(QObject* object, const QVariantList& arguments);

    // The property is CONSTANT, so a QML binding does not expect the value to change; a margin
    // that varies would need a notify signal.
    int documentViewLeftMargin() const { return 48; }
    int documentViewRightMargin() const { return 48; }
    bool newItemIncomingInList() const { return _newItemIncomingInList; }
    void setnewItemIncomingInList(bool value);
    // Gives null when nothing is current and also once the current element has been destroyed,
    // because the QPointer clears itself. Callers must test the result.
    PackageOrClass* currentPackageOrClass() const { return _currentPackageOrClass.data(); }
    void setcurrentPackageOrClass(PackageOrClass* packageOrClass);
    // Points to a member of the controller, so the model must not be deleted by its user nor kept
    // after the controller is gone.
    AbstractZkCustomItemListModel* listViewModel() { return &_listViewModel; }
    const ZkCustomItemListModel<ClassesListItem>& rows() const { return _listViewModel; }
    SortFilterAlphaPackageOrClass* currentList() { return &_currentList; }
    // The count is the size of the selection itself, not a separate counter. Code that inserts
    // into or removes from _selectedClassesListItems must therefore emit
    // nbClassesListItemDraggedChanged, or bindings keep the old number.
    qsizetype nbClassesListItemDragged() const { return _selectedClassesListItems.size(); }
    // A reference to the live set: it changes with the selection, so copy it before a loop whose
    // body can select, unselect or delete rows.
    const QSet<ClassesListItem*>& selectedClassesListItems() const { return _selectedClassesListItems; }
    ClassesListItem* selectionStart() const { return _selectionStart; }

    void open(QObject* object, const QVariantList& arguments) override;
    void close() override;
    void clear() override;

    // --- The list, the current element and the selection ---
    Q_INVOKABLE ClassesListItem* getRootClassesListItem() const;
    Q_INVOKABLE qsizetype currentListIndex() const;
    Q_INVOKABLE void selectClassesListItem(ClassesListItem* row);
    Q_INVOKABLE void multipleControlSelectClassesListItem(ClassesListItem* row);
    Q_INVOKABLE void multipleShiftSelectClassesListItem(ClassesListItem* row);
    Q_INVOKABLE void selectPreviousClassesListItem(ClassesListItem* row, bool multiSelection);
    Q_INVOKABLE void selectNextClassesListItem(ClassesListItem* row, bool multiSelection);
    Q_INVOKABLE void expandClassesListItem(ClassesListItem* row);
    Q_INVOKABLE void collapseClassesListItem(ClassesListItem* row);
    Q_INVOKABLE void expandSelectedClassesListItem();
    Q_INVOKABLE void collapseSelectedClassesListItem();
    Q_INVOKABLE bool doesPackageOrClassBelongToSelectedClassesListItem(PackageOrClass* packageOrClass) const;
    Q_INVOKABLE QUrl getPackageOrClassViewUrl(PackageOrClass* packageOrClass, const QVariant& extraQmlFlag = {}) const;
    Q_INVOKABLE QUrl getSectionBlockUrl(DocumentSectionBlock* block, const QVariant& extraQmlFlag = {}) const;
    Q_INVOKABLE QUrl getSectionBlockTableOfContentsEntryUrl(DocumentSectionBlock* block,
                                                            const QVariant& extraQmlFlag = {}) const;
    Q_INVOKABLE void handleSectionClicked(const QString& section, DocumentSection* classSection);

    // Forwards to the method below and adds nothing. The set is returned by value, so later
    // changes of the selection do not alter it, though its rows can still be deleted.
    QSet<ClassesListItem*> topMostSelectedClassesListItem() const { return _keepTopMostSelectedClassesListItem(); }
    // Reduces the selection to rows of which none lies below another. With a package and a class
    // inside it both selected, the package alone remains. Group deletion and group moves depend on
    // this, since a package takes its content along.
    QSet<ClassesListItem*> _keepTopMostSelectedClassesListItem() const;
    // Can return null, which the name check for the selected package answers with false.
    Package* _getSelectedPackage() const;
    ClassesListItem* _getClassesListItem(PackageOrClass* packageOrClass) const;
    // Called with the new or moved element after a single creation, copy or move. The group move
    // does not use it, because it has to keep several rows selected.
    void _selectCurrentPackageAndResetMultiSelection(PackageOrClass* packageOrClass);
    void _resetMultipleSelection();
    // Takes the path of a package, not an element. The move methods read that path from the
    // element after the move, so that the destination is what gets expanded.
    void expandPackageAndParentPackages(const QString& packagePath);

    // --- Packages and classes ---
    Q_INVOKABLE bool isPackageOrClassNameAlreadyUsedIn(const QString& packagePath, const QString& name,
                                                       bool isPackage) const;
    // isPackage picks which kind of name is looked up, as packages and classes are asked about
    // through separate calls. False is also the answer when no package is selected, so it does not
    // prove that a creation can succeed.
    Q_INVOKABLE bool isPackageOrClassNameAlreadyUsedInSelectedPackage(const QString& name, bool isPackage) const;
    // The class can end up with another name than className, since a taken name is replaced by a
    // free one. Nothing is returned: success shows as a new selection, failure as a warning in the
    // log.
    Q_INVOKABLE void createClass(const QString& classType, const QString& inPackageName, const QString& className,
                                 SystemDocumentColor::Value color, SystemDocumentIcon::Value icon);
    // Follows the same path as createClass, but looks for a free name among packages instead of
    // classes.
    Q_INVOKABLE void createPackage(const QString& packageType, const QString& inPackageName,
                                   const QString& newPackageName, SystemDocumentColor::Value color,
                                   SystemDocumentIcon::Value icon);
    // Returns null when there is no library, when the name has no parts or when no class matches.
    Q_INVOKABLE Class* getClassWithClassFQN(const QString& classFullyQualifiedName) const;
    // The stored name can differ from the given one: it is cleaned first, then made free within
    // the package that holds the element. An unchanged or empty result makes no edit.
    Q_INVOKABLE void updatePackageOrClassName(PackageOrClass* packageOrClass, const QString& name);
    Q_INVOKABLE void updatePackageOrClassColor(PackageOrClass* packageOrClass, SystemDocumentColor::Value color);
    Q_INVOKABLE void updatePackageOrClassIcon(PackageOrClass* packageOrClass, SystemDocumentIcon::Value icon);
    Q_INVOKABLE void updatePackageOrClassDescription(PackageOrClass* systemClass, const QString& description);
    Q_INVOKABLE void updatePackageOrClassVersion(PackageOrClass* packageOrClass, const QString& version);
    // The copy goes into the same package as its source under a free name, and becomes the current
    // element. The root package is refused.
    Q_INVOKABLE void duplicatePackageOrClass(PackageOrClass* packageOrClass);
    // A refusal is reported through canNotDeleteClass or canNotDeletePackage, depending on the
    // kind of element.
    Q_INVOKABLE void deletePackageOrClass(PackageOrClass* packageOrClass);
    // All or nothing: one element that cannot be deleted keeps the whole selection in place.
    Q_INVOKABLE void deleteSelectedClassesListItem();
    // Refuses when the target already holds that name and says so through a signal. The variant
    // below renames the element instead.
    Q_INVOKABLE void movePackageOrClassToPackage(PackageOrClass* packageOrClass, const QString& packagePath);
    // Gives the element a name that is free in the target, then moves it, both within one undo
    // macro. A name that is already taken is therefore no reason to refuse here.
    Q_INVOKABLE void movePackageOrClassToPackageAndRenameNew(PackageOrClass* packageOrClass,
                                                             const QString& packagePath);
    // Moves the whole selection or none of it. Elements already directly in packagePath are left
    // out and do not cause a refusal.
    Q_INVOKABLE void moveSelectedClassesListItem(const QString& packagePath);

    // The candidate must still hold something after cleanName, which is asserted. previousName is
    // for renaming: it carries the name the element has now, and stays empty for a creation or a
    // copy.
    QString _generateValidPackageNameIn(const QString& packagePath, const QString& candidate,
                                        const QString& previousName = QString()) const;
    QString _generateValidClassNameIn(const QString& packagePath, const QString& candidate,
                                      const QString& previousName = QString()) const;

    // --- IOs, services, replies and arguments (an omitted index is 0) ---
    Q_INVOKABLE qsizetype getIOIndex(Class* systemClass, IO* io) const;
    // The type matters beyond the creation itself, because names are checked per IO type by the
    // methods below.
    Q_INVOKABLE void createIO(Class* systemClass, IOType::Value type, qsizetype index = 0);
    Q_INVOKABLE void duplicateIO(Class* systemClass, IO* io);
    Q_INVOKABLE void deleteIO(Class* systemClass, IO* io);
    // Takes the IO besides its two positions, whereas the moves of services, replies and arguments
    // take positions alone.
    Q_INVOKABLE void moveIO(Class* systemClass, IO* io, qsizetype fromIndex, qsizetype toIndex);
    // The question is asked for one IO type, so a caller must pass the type of the IO being named
    // and not just the class.
    Q_INVOKABLE bool isIONameAlreadyUsed(Class* systemClass, IOType::Value ioType, const QString& name) const;
    Q_INVOKABLE QString generateValidIOName(Class* systemClass, IOType::Value ioType, const QString& candidate,
                                            const QString& previousName = QString()) const;
    Q_INVOKABLE void updateIOName(Class* systemClass, IO* io, const QString& name);
    Q_INVOKABLE void updateIOValueType(Class* systemClass, IO* io, IOValueType::Value valueType);
    Q_INVOKABLE qsizetype getServiceIndex(Class* systemClass, Service* service) const;
    Q_INVOKABLE void createService(Class* systemClass, qsizetype index = 0);
    Q_INVOKABLE void duplicateService(Class* systemClass, Service* service);
    Q_INVOKABLE void deleteService(Class* systemClass, Service* service);
    Q_INVOKABLE void moveService(Class* systemClass, qsizetype fromIndex, qsizetype toIndex);
    Q_INVOKABLE bool isServiceNameAlreadyUsed(Class* systemClass, const QString& name) const;
    Q_INVOKABLE QString generateValidServiceName(Class* systemClass, const QString& candidate,
                                                 const QString& previousName = QString()) const;
    Q_INVOKABLE void updateServiceName(Class* systemClass, Service* service, const QString& newName);
    Q_INVOKABLE qsizetype getReplyIndex(Service* service, Reply* reply) const;
    Q_INVOKABLE void createReply(Class* systemClass, Service* service, qsizetype index = 0);
    Q_INVOKABLE void duplicateReply(Class* systemClass, Service* service, Reply* reply);
    Q_INVOKABLE void deleteReply(Class* systemClass, Service* service, Reply* reply);
    Q_INVOKABLE void moveReply(Class* systemClass, Service* service, qsizetype fromIndex, qsizetype toIndex);
    // Replies are looked up within their service, so this check and the generator after it need no
    // class, although the edits of replies do.
    Q_INVOKABLE bool isReplyNameAlreadyUsed(Service* service, const QString& name) const;
    Q_INVOKABLE QString generateValidReplyName(Service* service, const QString& candidate,
                                               const QString& previousName = QString()) const;
    Q_INVOKABLE void updateReplyName(Class* systemClass, Service* service, Reply* reply, const QString& name);
    Q_INVOKABLE qsizetype getArgumentIndex(ServiceCommon* service, ServiceArgument* argument) const;
    Q_INVOKABLE bool isArgumentNameAlreadyUsed(ServiceCommon* service, const QString& name) const;
    Q_INVOKABLE QString generateValidArgumentName(ServiceCommon* service, const QString& candidate,
                                                  const QString& previousName = QString()) const;
    Q_INVOKABLE void createServiceArgument(Class* systemClass, Service* service, qsizetype index = 0);
    Q_INVOKABLE void duplicateServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument);
    Q_INVOKABLE void deleteServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument);
    Q_INVOKABLE void moveServiceArgument(Class* systemClass, Service* service, qsizetype fromIndex,
                                         qsizetype toIndex);
    Q_INVOKABLE void updateServiceArgumentName(Class* systemClass, Service* service, ServiceArgument* argument,
                                               const QString& name);
    Q_INVOKABLE void updateServiceArgumentValueType(Class* systemClass, Service* service, ServiceArgument* argument,
                                                    IOValueType::Value valueType);
    Q_INVOKABLE void createReplyArgument(Class* systemClass, Service* service, Reply* reply, qsizetype index = 0);
    Q_INVOKABLE void duplicateReplyArgument(Class* systemClass, Service* service, Reply* reply,
                                            ServiceArgument* argument);
    Q_INVOKABLE void deleteReplyArgument(Class* systemClass, Service* service, Reply* reply,
                                         ServiceArgument* argument);
    Q_INVOKABLE void moveReplyArgument(Class* systemClass, Service* service, Reply* reply, qsizetype fromIndex,
                                       qsizetype toIndex);
    Q_INVOKABLE void updateReplyArgumentName(Class* systemClass, Service* service, Reply* reply,
                                             ServiceArgument* argument, const QString& name);
    Q_INVOKABLE void updateReplyArgumentValueType(Class* systemClass, Service* service, Reply* reply,
                                                  ServiceArgument* argument, IOValueType::Value valueType);
    IOValueType::Value rememberedValueType(IOType::Value type) const;
    // A single remembered type exists for arguments, with no distinction between those of a
    // service and those of a reply.
    IOValueType::Value rememberedArgumentValueType() const { return _argumentValueType; }

    // --- Drag and drop in the list ---
    Q_INVOKABLE bool canHandleDragNDropFormats(const QStringList& formats) const;
    Q_INVOKABLE bool canHandleDragNDropPackageOrClass(ClassesListItem* targetClassesListItem,
                                                      PackageOrClass* draggedPackageOrClass) const;
    Q_INVOKABLE bool canHandleDragNDropSelectedClassesListItem(ClassesListItem* targetClassesListItem) const;
    Q_INVOKABLE void updateClassesListItemHighlightForDrag(ClassesListItem* classesListItem, bool highlight);

Q_SIGNALS:
    void newItemIncomingInListChanged();
    void currentPackageOrClassChanged();
    void nbClassesListItemDraggedChanged();
    void handledSectionClicked(QString section, DocumentSection* classSection);
    void unhandledSectionClicked(QString section, DocumentSection* classSection);
    // The message holds one line per reason, joined by line breaks, so whatever displays it must
    // accept several lines.
    void canNotDeletePackage(Package* package, QString message);
    void canNotDeleteClass(Class* classObject, QString message);
    // Sent instead of the two signals above when several elements were to be deleted. It names no
    // element, since the reasons are gathered over the whole selection.
    void canNotDeleteSelection(QString message);
    // Carries the target path as well as the element, which is enough to offer the move with
    // renaming as a follow-up.
    void canNotMovePackageOrClassBecauseExisting(QString packagePath, PackageOrClass* packageOrClass);
    // The group counterpart of the signal above. It reports the first element found in conflict
    // and carries no path.
    void canNotMovePackagesOrClassesBecauseExisting(PackageOrClass* packageOrClass);
    // Sent by single and group moves alike, before anything has moved. In a group, it stops at the
    // first element with running instances.
    void canNotMovePackageOrClassBecauseRunning(PackageOrClass* packageOrClass);
    // After a group move, the index is the smallest one among the moved rows.
    void ensureCurrentListIndexVisibilityAndFocus(qsizetype index);

private Q_SLOTS:
    void _resetCurrentList();
    void _onClassListItemPackageOrClassPropertyChanged();
    void _addPackageOrClassToListModel(PackageOrClass* packageOrClass);
    void _removePackageOrClassFromListModel(PackageOrClass* packageOrClass);
    // A QPointer turns null silently, without telling anyone, so the destruction of the current
    // element needs a slot of its own if the change is to be announced.
    void _onCurrentPackageOrClassDestroyed();
    void _updateWindowTitle();

private:
    // Can be null when no document is there, so the result is tested before use.
    static Library* _library();
    qsizetype _indexOf(ClassesListItem* row) const;
    // The index is a position in _currentList, the sorted and filtered list, and not in
    // _listViewModel. The cast gives null when the object there is not a ClassesListItem.
    ClassesListItem* _rowAt(qsizetype index) const { return qobject_cast<ClassesListItem*>(_currentList.get(index)); }
    ClassesListItem* _createClassesListItem(bool isRootPackage, PackageOrClass* packageOrClass);
    void _disconnectRow(ClassesListItem* row);
    void _unwatchPackageChildren(Package* package);
    void _deleteClassesListItem(QList<ClassesListItem*>& rows);
    void _selectClassesListItem(ClassesListItem* row, bool select);
    void _unselectSuccessiveClassesListItemBefore(qsizetype index);
    void _unselectSuccessiveClassesListItemAfter(qsizetype index);
    bool _hasUnselectedClassesListItemInRange(qsizetype start, qsizetype end) const;
    void _selectClassesListItemInRange(qsizetype start, qsizetype end);
    void _createClassWithFullyQualifiedName(const QString& classType, const QString& fullyQualifiedName,
                                            SystemDocumentColor::Value color, SystemDocumentIcon::Value icon);
    void _createPackageWithFullyQualifiedName(const QString& packageType, const QString& fullyQualifiedName,
                                              SystemDocumentColor::Value color, SystemDocumentIcon::Value icon);
    // Reads the element without testing it, so the caller must pass a non-null one. The same holds
    // for _isMoveUnsafe.
    bool _isNameTakenIn(PackageOrClass* packageOrClass, const QString& packagePath) const;
    bool _isMoveUnsafe(PackageOrClass* packageOrClass, const QString& packagePath) const;
    // Performs the move without any check of its own: names, running instances and targets must
    // have been dealt with before.
    void _moveWithHandler(PackageOrClass* packageOrClass, const QString& packagePath);

    bool _newItemIncomingInList = false;
    QPointer<PackageOrClass> _currentPackageOrClass;
    ZkCustomItemListModel<ClassesListItem> _listViewModel;
    // Declared after _listViewModel and therefore destroyed before it. Keep this order, so that
    // the view of the rows never outlives the model that holds them.
    SortFilterAlphaPackageOrClass _currentList;
    // The row of each element that has one (the first row made for it).
    QHash<const PackageOrClass*, ClassesListItem*> _rowOf;
    // Must agree with the isSelected flag of each row: whoever changes one changes the other and
    // announces the new count. The pointers do not clear themselves when a row is deleted.
    QSet<ClassesListItem*> _selectedClassesListItems;
    // Null when no range has been started. Like the set above, it is a plain pointer and must not
    // outlive its row.
    ClassesListItem* _selectionStart = nullptr;
    // The starting values hold until another type is remembered: IMPULSION for inputs and outputs,
    // BOOL for attributes and arguments. They belong to this controller, so each window has its
    // own.
    IOValueType::Value _inputValueType = IOValueType::IMPULSION;
    IOValueType::Value _outputValueType = IOValueType::IMPULSION;
    IOValueType::Value _attributeValueType = IOValueType::BOOL;
    IOValueType::Value _argumentValueType = IOValueType::BOOL;
};
