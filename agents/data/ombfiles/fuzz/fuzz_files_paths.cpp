// Path arguments of any content against a root holding links that lead out of it, in a loop and
// to nothing: whatever the rule accepts resolves inside the root, and host paths accepted
// without allowed folders lie inside it too.
#include "paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string *scratch = nullptr; // never freed: the cleanup at exit still reads it

// A scratch tree made once: <base>/root with links, <base>/outside beside it.
const std::string &root()
{
    static const std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "ombfiles-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            abort();
        std::string base = fs::canonical(pattern).string();
        fs::create_directories(base + "/root/a/b");
        fs::create_directories(base + "/outside");
        fs::create_symlink(base + "/outside", base + "/root/out");
        fs::create_symlink("../..", base + "/root/a/up");
        fs::create_symlink("/", base + "/root/slash");
        fs::create_symlink("loop2", base + "/root/loop1");
        fs::create_symlink("loop1", base + "/root/loop2");
        fs::create_symlink("b", base + "/root/a/inside");
        scratch = new std::string(base);
        std::atexit([] { fs::remove_all(*scratch); });
        return base + "/root";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // service arguments are texts: they end at the first zero byte
    std::string argument(reinterpret_cast<const char *>(data), size);
    argument = argument.c_str();
    const std::string &r = root();
    for (bool followLast : {true, false}) {
        ombfiles::RootPath path = ombfiles::rootPath(r, r, argument, followLast);
        if (path.ok() != path.refusal.empty())
            abort();
        if (path.ok() && (!ombfiles::isWithin(path.real, r) || path.real.find("/../") != std::string::npos ||
                          path.real.find("/./") != std::string::npos))
            abort();
    }
    if (std::optional<std::string> host = ombfiles::confinedHostPath(argument, r, {}))
        if (!ombfiles::isWithin(*host, r))
            abort();
    ombfiles::lastComponent(argument);
    return 0;
}
