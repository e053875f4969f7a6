// The plug-ins compiled into the framework, registered as Qt static plug-ins while the library is
// loaded, in this order: the plug-in manager finds them before any plug-in file.
#include <QtPlugin>

#ifdef ARBELO_BUILTIN_LIBRARY_EDITOR
Q_IMPORT_PLUGIN(LibraryEditorPlugin)
#endif
Q_IMPORT_PLUGIN(OmbClassPlugin)
Q_IMPORT_PLUGIN(OmbRequirementPlugin)
Q_IMPORT_PLUGIN(ContainerPlugin)
Q_IMPORT_PLUGIN(SplitterPlugin)
Q_IMPORT_PLUGIN(ConflictsPlugin)
