#include "document/documentmodule.h"

void DocumentModule::registerQmlTypes()
{
    // The document handler (a singleton) and the classes of the document model (uncreatable,
    // "Internal class") are registered here, in that order, as they join the framework.
}
