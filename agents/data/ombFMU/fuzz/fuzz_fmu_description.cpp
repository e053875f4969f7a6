// Model descriptions of any content through the loader's reader: nothing may crash, and what
// it accepts has a version, a model name and named variables.
#include "fmil.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fmil::ModelDescription model;
    std::string error;
    if (fmil::parse_xml_text(std::string(reinterpret_cast<const char *>(data), size), model, error)) {
        if (model.version == fmil::Version::Unknown || model.modelName.empty() || !error.empty())
            abort();
        for (const fmil::Variable &v : model.variables)
            if (v.name.empty())
                abort();
    } else if (error.empty() || model.version != fmil::Version::Unknown) {
        abort();
    }
    return 0;
}
