// File input and output of the file server. Files are read and copied in bounded chunks, never
// whole; a write that changes bytes already in a file goes to a temporary file beside it, which
// then takes the file's place, so a failed write never leaves a half-written file in place of a
// good one. Temporary files are named ".ombfiles-XXXXXX": the listing and the watch skip them.
// Each operation acts on a place (the folder held open and a name, see beneath.h): the last name
// is never followed when it is a link, and temporary files are made in that folder itself. The
// forms with a path take the host path as it stands (for the server's own files and the tests).
#pragma once

#include "beneath.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ombfiles {

// Bytes moved at once when files are copied or rewritten.
inline constexpr size_t kChunkSize = 1 << 20;

enum class CopyStatus {
    Copied,
    SourceNotReadable,      // the source cannot be opened for reading, or is a directory
    DestinationExists,      // something is at the destination: nothing is replaced
    DestinationNotWritable, // the destination (or its folder) cannot be made
    Failed,                 // reading or writing failed half way: the destination was not made
};
// Copies the whole file `source` to `destination`, which must not exist: the bytes go to a
// temporary file beside the destination, which then takes the destination's name only while
// nothing else has it. The path form makes missing parent directories.
CopyStatus copyToNew(const Place &source, const Place &destination);
CopyStatus copyToNew(const std::string &source, const std::string &destination);

enum class WriteStatus {
    Written,
    NotWritable, // the file (or its folder, for a rewrite) cannot be opened for writing
    Failed,      // the write failed: the file is as it was
};
// Writes `size` bytes at `offset` of the file `path` (made with its parent directories when
// missing). Without `insert` the bytes already there are replaced and the file is never
// shortened (a gap beyond the end reads as zero bytes); with `insert` the bytes from the offset
// on follow the new ones.
WriteStatus writeAt(const Place &place, int64_t offset, bool insert, const void *data, size_t size);
WriteStatus writeAt(const std::string &path, int64_t offset, bool insert, const void *data, size_t size);
// Appends `size` bytes at the end of the file `path` (made when missing); on failure the file
// is cut back to its former size.
WriteStatus appendTo(const Place &place, const void *data, size_t size);
WriteStatus appendTo(const std::string &path, const void *data, size_t size);
// Replaces the whole content of the file `path` (made with its parent directories when
// missing) at once.
WriteStatus replaceContent(const Place &place, const void *data, size_t size);
WriteStatus replaceContent(const std::string &path, const void *data, size_t size);

enum class ReadStatus { Read, Missing, NotReadable, Failed };
// At most `size` bytes (all to the end when negative) from `offset` (0 when negative) of the
// file `path` into `bytes`.
ReadStatus readRange(const Place &place, int64_t offset, int64_t size, std::vector<char> &bytes);
ReadStatus readRange(const std::string &path, int64_t offset, int64_t size, std::vector<char> &bytes);
// The file of the place opened for reading (a link is not followed); not ok when it cannot be.
Fd openForReading(const Place &place);

// Makes the empty file `path` (with its parent directories) unless something is already there.
// False when it cannot be made.
bool makeFileIfMissing(const Place &place);
bool makeFileIfMissing(const std::string &path);

} // namespace ombfiles
