/*
 * Reads, writes, copies and creates files relative to a folder descriptor that is held open. The
 * path forms turn their path into a Place through s_host and hand it to the place forms, which do
 * the work. Copies and rewrites fill a TempFile through copyRange and writeAll and finish with
 * moveTo; appends, and plain writes that start at or past the end, go straight into the file and
 * are cut back with ftruncate on failure. Several results are chosen from errno, so it has to be
 * read right after the failing call.
 */
#include "fileio.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <random>

namespace ombfiles {

namespace {

// A temporary file in a folder held open, removed unless it took the target's place.
class TempFile {
public:
    // Tries up to 100 random names. O_EXCL makes openat fail with EEXIST instead of opening a file
    // that already has the name, and that error alone leads to another try; after a different one
    // the object stays not ok. The folder descriptor is borrowed, so it must stay open as long as
    // this object lives.
    explicit TempFile(int dir) : dir_(dir)
    {
        // One generator per thread, so concurrent calls share no state and need no lock.
        static thread_local std::mt19937 random(std::random_device{}());
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100 && !fd_.ok(); ++attempt) {
            std::string name = ".ombfiles-";
            for (int i = 0; i < 6; ++i)
                name += letters[random() % (sizeof(letters) - 1)];
            fd_.reset(openat(dir_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (fd_.ok())
                name_ = name;
            else if (errno != EEXIST)
                break;
        }
    }
    // An empty name_ means that no file was made or that moveTo has given it away; unlinking then
    // could hit nothing of ours. This covers every early return of the callers.
    ~TempFile()
    {
        fd_.reset();
        if (!name_.empty())
            unlinkat(dir_, name_.c_str(), 0);
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    bool ok() const { return fd_.ok(); }
    int fd() const { return fd_.get(); }
    // Flushes and gives the temporary file the target's name in the same folder: over what is
    // there, or only when nothing is (false with errno EEXIST then).
    bool moveTo(const std::string &target, mode_t mode, bool replace)
    {
        // The mode is set last, since the file was made with 0600 and stays private while it is
        // being filled. Data is flushed before a replacing rename because that rename drops the
        // old content; a new name has no old content to lose.
        if (fchmod(fd_.get(), mode) != 0 || (replace && fdatasync(fd_.get()) != 0))
            return false;
        fd_.reset();
        int rc;
        if (replace) {
            rc = renameat(dir_, name_.c_str(), dir_, target.c_str());
        } else {
            // RENAME_NOREPLACE makes the existence check and the rename one step, so a file that
            // appears during the copy is not overwritten. linkat below keeps the same promise: it
            // too fails with EEXIST when the name is taken.
            rc = renameat2(dir_, name_.c_str(), dir_, target.c_str(), RENAME_NOREPLACE);
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // a file system without that rename: a second name, then the first one goes
                rc = linkat(dir_, name_.c_str(), dir_, target.c_str(), 0);
                if (rc == 0)
                    unlinkat(dir_, name_.c_str(), 0);
            }
        }
        if (rc != 0)
            return false;
        // From here the file belongs to the target name, and the destructor must leave it alone.
        name_.clear();
        return true;
    }

private:
    int dir_;
    std::string name_;
    Fd fd_;
};

// Mode of a new file: read and write for all, less the process's mask.
mode_t newFileMode()
{
    // Worked out on the first call and kept, so a later change of the mask is not seen. With the
    // line "Umask: 0022" the result is 0666 & ~0022 = 0644; 022 is also assumed when the line
    // cannot be read. The status file is used because umask() can report the mask only by changing
    // it for the whole process.
    static const mode_t mode = [] {
        mode_t mask = 022;
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Umask:", 0) == 0)
                mask = (mode_t)strtoul(line.c_str() + 6, nullptr, 8);
        return (mode_t)(0666 & ~mask);
    }();
    return mode;
}

// pwrite may take fewer bytes than asked, so the loop moves on by what was written and repeats
// after a signal. It leaves the file position alone; a size of zero succeeds without a write. On
// failure, part of the data may already be in the file, and the caller has to undo that.
bool writeAll(int fd, const void *data, size_t size, off_t offset)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t n = pwrite(fd, bytes, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        size -= (size_t)n;
        offset += n;
    }
    return true;
}

// Copies `length` bytes (to the end when negative) of `in` from `from` to `out` at `to`, one
// chunk at a time.
bool copyRange(int in, off_t from, off_t length, int out, off_t to)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kChunkSize]);
    if (!buffer)
        return false;
    // A negative length is never counted down, so it stays negative until pread reports the end.
    // With 1 MiB chunks, 2.5 MiB are copied as 1, 1 and 0.5 MiB. If a given length is not reached
    // because the file became shorter, the copy fails rather than leave a short result.
    while (length != 0) {
        size_t want = length < 0 ? kChunkSize : (size_t)std::min<off_t>(length, (off_t)kChunkSize);
        ssize_t n = pread(in, buffer.get(), want, from);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return length < 0; // the end: expected only when copying to the end
        if (!writeAll(out, buffer.get(), (size_t)n, to))
            return false;
        from += n;
        to += n;
        if (length > 0)
            length -= n;
    }
    return true;
}

} // namespace

namespace {

// The place of a host path, with or without its missing folders made.
Place s_host(const std::string &path, bool makeParents, bool &found)
{
    // With makeParents the lookup can create folders, so callers do their other checks first where
    // they can. The returned place is meant for use only when `found` is true.
    Located located = hostPlace(path, makeParents);
    found = located.reach == Reach::Found;
    return std::move(located.place);
}

// Opens the file of a place (never through a link as last name).
Fd s_open(const Place &place, int flags, mode_t mode = 0)
{
    // With O_NOFOLLOW a link as last name makes openat fail with ELOOP, which the callers report
    // as not readable or not writable.
    return Fd(openat(place.dir.get(), place.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
}

} // namespace

CopyStatus copyToNew(const Place &source, const Place &destination)
{
    Fd in = s_open(source, O_RDONLY);
    struct stat status;
    // The type is checked on the open descriptor, so it is the very file that gets copied, even if
    // the name changes hands in between.
    if (!in.ok() || fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return CopyStatus::SourceNotReadable;
    // An early answer that saves copying the data for nothing. The deciding check is the one in
    // moveTo, as something may take the name during the copy.
    struct stat existing;
    if (statPlace(destination, existing))
        return CopyStatus::DestinationExists;
    if (destination.isDirectoryItself())
        return CopyStatus::DestinationNotWritable;
    TempFile temp(destination.dir.get());
    if (!temp.ok())
        return CopyStatus::DestinationNotWritable;
    if (!copyRange(in.get(), 0, -1, temp.fd(), 0))
        return CopyStatus::Failed;
    // The copy gets the mode of a new file, not the mode of the source.
    if (!temp.moveTo(destination.name, newFileMode(), false))
        return errno == EEXIST ? CopyStatus::DestinationExists : CopyStatus::Failed;
    return CopyStatus::Copied;
}

CopyStatus copyToNew(const std::string &source, const std::string &destination)
{
    bool sourceFound, destinationFound;
    Place from = s_host(source, false, sourceFound);
    if (!sourceFound)
        return CopyStatus::SourceNotReadable;
    // Checked before s_host may make parent folders, so a refused copy leaves none behind. lstat
    // counts a dangling link as existing too.
    struct stat existing;
    if (lstat(destination.c_str(), &existing) == 0)
        return CopyStatus::DestinationExists;
    Place to = s_host(destination, true, destinationFound);
    if (!destinationFound)
        return CopyStatus::DestinationNotWritable;
    return copyToNew(from, to);
}

// Has two ways: new bytes at or past the end are written in place; everything else, a missing file
// included, is put together in a temporary file as head, new data and tail. With "ABCDEF", offset
// 2 and "xy", replacing gives "ABxyEF" and inserting gives "ABxyCDEF".
WriteStatus writeAt(const Place &place, int64_t offset, bool insert, const void *data, size_t size)
{
    if (offset < 0)
        offset = 0;
    // Opened for reading as well, because the old bytes are copied from it, and for writing even
    // when a temporary file follows, so that a file without write permission is refused.
    Fd file = s_open(place, O_RDWR);
    struct stat status{};
    if (!file.ok()) {
        if (errno != ENOENT)
            return WriteStatus::NotWritable;
        // A missing file is no error: `file` stays not ok, the old size counts as 0 and the
        // temporary file becomes the new one.
        status.st_mode = newFileMode();
    } else if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return WriteStatus::NotWritable;
    }
    const off_t oldSize = file.ok() ? status.st_size : 0;

    if (file.ok() && !insert && offset >= oldSize) {
        // only new bytes: written in place, cut back on failure
        if (writeAll(file.get(), data, size, (off_t)offset))
            return WriteStatus::Written;
        if (ftruncate(file.get(), oldSize) != 0)
            fprintf(stderr, "could not cut %s back to %lld bytes\n", place.name.c_str(), (long long)oldSize);
        return WriteStatus::Failed;
    }

    TempFile temp(place.dir.get());
    if (!temp.ok())
        return WriteStatus::NotWritable;
    const off_t at = (off_t)offset;
    bool ok = true;
    if (file.ok())
        ok = copyRange(file.get(), 0, std::min(at, oldSize), temp.fd(), 0);
    // Fills the gap with zero bytes: for 6 old bytes and offset 10, bytes 6 to 9 read as zero.
    if (ok && at > oldSize)
        ok = ftruncate(temp.fd(), at) == 0;
    ok = ok && writeAll(temp.fd(), data, size, at);
    // The tail starts at the offset when inserting, but after the overwritten bytes when
    // replacing. In the example that is 4 bytes moved from 2 to 4, or 2 bytes kept at 4. No tail
    // is left when the new data reaches the old end.
    if (ok && file.ok()) {
        if (insert && at < oldSize)
            ok = copyRange(file.get(), at, oldSize - at, temp.fd(), at + (off_t)size);
        else if (!insert && at + (off_t)size < oldSize)
            ok = copyRange(file.get(), at + (off_t)size, oldSize - at - (off_t)size, temp.fd(), at + (off_t)size);
    }
    if (!ok || !temp.moveTo(place.name, status.st_mode & 07777, true))
        return WriteStatus::Failed;
    return WriteStatus::Written;
}

WriteStatus writeAt(const std::string &path, int64_t offset, bool insert, const void *data, size_t size)
{
    bool found;
    Place place = s_host(path, true, found);
    return found ? writeAt(place, offset, insert, data, size) : WriteStatus::NotWritable;
}

WriteStatus appendTo(const Place &place, const void *data, size_t size)
{
    // O_APPEND places each write at the current end of the file, so no offset is kept here. The
    // system applies the process's mask to 0666 itself.
    Fd file = s_open(place, O_WRONLY | O_APPEND | O_CREAT, 0666);
    struct stat status;
    if (!file.ok() || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return WriteStatus::NotWritable;
    const char *bytes = static_cast<const char *>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = write(file.get(), bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure too, or the loop might never end. The size taken
        // before the first write is the one to return to.
        if (n <= 0) {
            if (ftruncate(file.get(), status.st_size) != 0)
                fprintf(stderr, "could not cut %s back to %lld bytes\n", place.name.c_str(),
                        (long long)status.st_size);
            return WriteStatus::Failed;
        }
        bytes += n;
        left -= (size_t)n;
    }
    return WriteStatus::Written;
}

WriteStatus appendTo(const std::string &path, const void *data, size_t size)
{
    bool found;
    // Unlike the other writing forms, this one makes no missing folders.
    Place place = s_host(path, false, found);
    return found ? appendTo(place, data, size) : WriteStatus::NotWritable;
}

WriteStatus replaceContent(const Place &place, const void *data, size_t size)
{
    struct stat status;
    mode_t mode = newFileMode();
    if (statPlace(place, status)) {
        if (!S_ISREG(status.st_mode))
            return WriteStatus::NotWritable;
        // The temporary file is a new file, so the permissions of the old one have to be carried
        // over; 07777 drops the file type bits.
        mode = status.st_mode & 07777;
    }
    TempFile temp(place.dir.get());
    if (!temp.ok())
        return WriteStatus::NotWritable;
    if (!writeAll(temp.fd(), data, size, 0) || !temp.moveTo(place.name, mode, true))
        return WriteStatus::Failed;
    return WriteStatus::Written;
}

WriteStatus replaceContent(const std::string &path, const void *data, size_t size)
{
    bool found;
    Place place = s_host(path, true, found);
    return found ? replaceContent(place, data, size) : WriteStatus::NotWritable;
}

Fd openForReading(const Place &place) { return s_open(place, O_RDONLY); }

ReadStatus readRange(const Place &place, int64_t offset, int64_t size, std::vector<char> &bytes)
{
    // Emptied first, so a failed read cannot leave bytes of an earlier call to be taken for the
    // result.
    bytes.clear();
    Fd file = openForReading(place);
    if (!file.ok())
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::NotReadable;
    struct stat status;
    if (fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode))
        return ReadStatus::Failed;
    if (offset < 0)
        offset = 0;
    // Starting at or past the end is a success with no bytes, which also keeps `available` above
    // zero below.
    if (offset >= status.st_size)
        return ReadStatus::Read;
    int64_t available = status.st_size - offset;
    // The request is limited to what is there: 5 bytes from offset 7 of a 10-byte file give a
    // count of 3. The buffer thus grows with the file, not with the number asked for.
    size_t count = (size_t)(size < 0 ? available : std::min(size, available));
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc &) {
        return ReadStatus::Failed;
    }
    size_t done = 0;
    while (done < count) {
        ssize_t n = pread(file.get(), bytes.data() + done, count - done, (off_t)(offset + (int64_t)done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            return ReadStatus::Failed;
        }
        if (n == 0)
            break; // the file became shorter meanwhile
        done += (size_t)n;
    }
    // Cuts off the unused part when the file ended early, so the vector's size is the number of
    // bytes read.
    bytes.resize(done);
    return ReadStatus::Read;
}

ReadStatus readRange(const std::string &path, int64_t offset, int64_t size, std::vector<char> &bytes)
{
    bool found;
    Place place = s_host(path, false, found);
    if (!found) {
        bytes.clear();
        return ReadStatus::Missing;
    }
    return readRange(place, offset, size, bytes);
}

bool makeFileIfMissing(const Place &place)
{
    struct stat status;
    // Whatever has the name counts, a directory too; its content is not touched.
    if (statPlace(place, status))
        return true;
    Fd file = s_open(place, O_WRONLY | O_CREAT | O_EXCL, 0666);
    // EEXIST means that another process made it after the check above, which is just as good.
    return file.ok() || errno == EEXIST;
}

bool makeFileIfMissing(const std::string &path)
{
    bool found;
    Place place = s_host(path, true, found);
    return found && makeFileIfMissing(place);
}

} // namespace ombfiles
