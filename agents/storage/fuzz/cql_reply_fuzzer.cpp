// Replies of a CQL server as the session reads them: the first byte is taken as the frame's flags
// and the second chooses a RESULT or an ERROR body; the rest is the body. Malformed input must end
// in a CqlProtocolError, never in a read out of bounds or a crash.
#include "cql_protocol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ombstorage::cql;
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const bool error = data[1] & 1;
    Reader reader(std::string_view(reinterpret_cast<const char *>(data) + 2, size - 2));
    try {
        skipResponsePrefixes(reader, flags);
        if (error)
            readError(reader);
        else
            readResult(reader);
    } catch (const ombstorage::StorageError &) {
    }
    return 0;
}
