// Paths used beneath a directory held open (the root, an allowed folder). A path is resolved from
// the directory's descriptor one component at a time, each opened from the one before it without
// following links; a link met on the way is read and its target walked the same way, and the walk
// never climbs above the directory. The operations then act on the directory that holds the last
// component (by descriptor) and that component's name, with links never followed: a folder swapped
// for a link while a call runs cannot lead the call outside. Where the kernel has openat2, its
// RESOLVE_BENEATH resolution opens that directory in one call; the walk decides whatever it
// cannot (absolute links into the directory, missing folders, links as last component).
#pragma once

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

namespace ombfiles {

// A descriptor closed at the end of its scope.
class Fd {
public:
    Fd() : fd_(-1) {}
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd &&other) noexcept : fd_(other.release()) {}
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int fd_;
};

// A directory held open, with its resolved path when it was opened.
struct Base {
    Fd fd;
    std::string real;
};
// The directory `real` (resolved, absolute) held open; none when it cannot be opened.
std::shared_ptr<const Base> openBase(const std::string &real);

// The directory that holds a path's last component, held open, and that component's name ("."
// for the base directory itself).
struct Place {
    Fd dir;
    std::string name;
    bool isDirectoryItself() const { return name == "."; }
};

enum class Reach {
    Found,   // the place is set (what it names may not exist yet)
    Outside, // the path (or a link on it) leads above the base
    Missing, // a folder on the way does not exist or is no folder
    Failed,  // a component cannot be examined (permission, links that loop)
};
struct Located {
    Reach reach;
    Place place;
};
struct LocateOptions {
    bool followLast = true;   // a link as last component is followed (staying beneath)
    bool makeParents = false; // missing folders on the way are made
};
// `relative` beneath `base`: a link is followed while it stays beneath (an absolute one when it
// names a place under the base's resolved path).
Located locate(const Base &base, const std::string &relative, LocateOptions options = {});
// The place of a host path (absolute or relative to the working folder) trusted as it stands: its
// folder opened as the system resolves it (made when `makeParents`), the last name kept.
Located hostPlace(const std::string &path, bool makeParents);

// The status of what the place names, a link itself when it is one; false when nothing is there.
bool statPlace(const Place &place, struct stat &status);
// The resolved path of what the place names, as the system names it now ("" when unknown).
std::string realPathOf(const Place &place);
// A readable descriptor of the directory the place names (a link is not followed).
Fd openDirectory(const Place &place);
// Removes what the place names: a file or a link itself, or a directory with all it holds (each
// level opened from the one above without following links). False when something stays.
bool removePlace(const Place &place);
// Walks the tree of the directory `dir` without following links, leaving out the entries whose
// names begin with "." and what lies below them; `visit` gets the path relative to the directory
// and the entry's status (not followed).
void walkTree(int dir, const std::function<void(const std::string &, const struct stat &)> &visit);

// A root directory: as given, resolved, and held open.
struct RootDir {
    std::string given;
    std::string real;
    std::shared_ptr<const Base> base;
};
// A path argument of a service beneath a root: refused by the textual rule or the length
// (paths.h: `refusal` set), else located from the root's descriptor (a walk that would lead out
// is refused the same way).
struct Target {
    std::string refusal;
    Reach reach = Reach::Failed;
    Place place;
    bool found() const { return refusal.empty() && reach == Reach::Found; }
};
Target locateArgument(const RootDir &root, const std::string &argument, LocateOptions options);
// Whether something is at the place (a link itself counts), and whether it is a directory.
bool existsAt(const Place &place);
bool isDirectoryAt(const Place &place);

// Whether openat2 is tried before the walk (on by default where the kernel has it); for tests.
void setKernelResolution(bool enabled);

} // namespace ombfiles
