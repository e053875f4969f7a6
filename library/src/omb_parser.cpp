// Definition and mapping documents.
#include "omb_private.h"

char *parser_export_definition(omb_definition_t *) { return nullptr; }
char *parser_export_definition_legacy_v3(omb_definition_t *) { return nullptr; }
char *parser_export_definition_legacy_v4(omb_definition_t *) { return nullptr; }
char *parser_export_mapping(omb_mapping_t *) { return nullptr; }
char *parser_export_mapping_legacy(omb_mapping_t *) { return nullptr; }
