// Paths of the file server: the rule that keeps a path argument below the root directory, the
// resolution of host paths as the system resolves them (symbolic links followed), and the
// confinement of resolved paths to the root and the allowed folders.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ombfiles {

// Longest full path (root, "/" and the argument) the services take.
inline constexpr size_t kMaxPathLength = 4095;

// The details of a refused path.
inline constexpr const char *kUnauthorized = "error : trying to access to an unauthorized directory";
inline constexpr const char *kPathTooLong = "error : path too long";

// The components of `path`, empty ones left out.
std::deque<std::string> pathComponents(const std::string &path);
// Whether nothing but "." is in `parts`.
bool onlyDots(const std::deque<std::string> &parts);

// The textual rule: walking the characters, a component that begins with an ordinary character
// counts one level, every run of two or more dots takes one level back, and the walk may never
// go above the root. True when the argument stays below the root.
bool staysBelowRoot(const std::string &argument);

// `path` (absolute) as the system resolves it: symbolic links followed (the last component only
// when `followLast`), "." and ".." applied, repeated slashes dropped. The part that does not
// exist yet is kept as text (its ".." applied as text). None when a component cannot be
// examined (no permission) or links loop.
std::optional<std::string> resolveReal(const std::string &path, bool followLast = true);

// Whether the resolved `path` is `folder` itself or lies below it (both resolved).
bool isWithin(const std::string &path, const std::string &folder);

// The text after the last "/" of `argument` once "." and empty components are dropped and
// ".." applied as text; empty when nothing is left (the root itself).
std::string lastComponent(const std::string &argument);

// A path argument of a service, relative to the root.
struct RootPath {
    std::string real;    // resolved, inside the root; empty when refused
    std::string refusal; // empty, kUnauthorized or kPathTooLong
    bool ok() const { return refusal.empty(); }
};
// `rootGiven` is the root as the user gave it (its length counts for the longest path),
// `rootReal` the same resolved.
RootPath rootPath(const std::string &rootGiven, const std::string &rootReal, const std::string &argument,
                  bool followLast = true);

// A host path (downloadFile's destination, uploadFile's source): relative paths are taken in
// the root directory. Resolved, and accepted when it lies in the root or one of the allowed
// folders (all resolved); none otherwise.
std::optional<std::string> confinedHostPath(const std::string &path, const std::string &rootReal,
                                            const std::vector<std::string> &allowedReal);

} // namespace ombfiles
