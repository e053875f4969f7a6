/*
 * Reads the modelDescription.xml of an FMU into a ModelDescription and opens the shared library
 * that it names. Both parse functions feed expat through a Parse object, whose Reader follows the
 * open elements and fills the model; the first error stops the parse and is the one reported.
 * Dll::create_dllfmu needs a model filled this way, because the version picks the function table
 * and the folder, and modelIdentifier gives the file name. The Dll owns the library handle, so the
 * function pointers it hands out are valid only while it lives.
 */
#include "fmil.h"

#include <dlfcn.h>
#include <expat.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

namespace fmil {

namespace {

// Keyed by the element inside a ScalarVariable. A name not listed gives BaseType::Unknown and is
// no parse error.
const std::map<std::string, BaseType> kFmi2Types = {{"Real", BaseType::Real},
                                                    {"Integer", BaseType::Integer},
                                                    {"Boolean", BaseType::Boolean},
                                                    {"String", BaseType::String},
                                                    {"Enumeration", BaseType::Enumeration}};

// Keyed by the variable's own element, since FMI 3 has no ScalarVariable around the type.
const std::map<std::string, BaseType> kFmi3Types = {
    {"Float64", BaseType::Float64}, {"Float32", BaseType::Float32}, {"Int8", BaseType::Int8},
    {"UInt8", BaseType::UInt8},     {"Int16", BaseType::Int16},     {"UInt16", BaseType::UInt16},
    {"Int32", BaseType::Int32},     {"UInt32", BaseType::UInt32},   {"Int64", BaseType::Int64},
    {"UInt64", BaseType::UInt64},   {"Boolean", BaseType::Boolean}, {"String", BaseType::String},
    {"Binary", BaseType::Binary},   {"Enumeration", BaseType::Enumeration}, {"Clock", BaseType::Clock}};

const std::map<std::string, Causality> kCausalities = {
    {"parameter", Causality::Parameter}, {"calculatedParameter", Causality::CalculatedParameter},
    {"input", Causality::Input},         {"output", Causality::Output},
    {"local", Causality::Local},         {"independent", Causality::Independent},
    {"structuralParameter", Causality::StructuralParameter}};

// Expat hands attributes over as name, value, name, value and a closing null, hence the step of
// two. The result points into expat's memory and holds only during the handler call, so callers
// copy it into strings. Null means the attribute is absent, which differs from an empty value.
const char *attribute(const XML_Char **attributes, const char *name)
{
    for (int i = 0; attributes[i]; i += 2)
        if (strcmp(attributes[i], name) == 0)
            return attributes[i + 1];
    return nullptr;
}

// State of one parse between the expat callbacks. The size of path is the depth: the root starts
// at depth 0, ModelVariables at 1, a variable at 2, and its type or Start child at 3.
struct Reader {
    XML_Parser parser;
    ModelDescription &model;
    std::string error;
    std::vector<std::string> path; // the open elements
    bool inVariables = false;
    // Points into model.variables, whose elements move when the vector grows. It is set again
    // right after each emplace_back and cleared when the variable closes, so it never outlives a
    // growth.
    Variable *current = nullptr; // the variable being read

    void fail(const std::string &text)
    {
        // The first text wins, so a later failure cannot hide the cause.
        if (error.empty())
            error = "modelDescription.xml: line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " + text;
        XML_StopParser(parser, XML_FALSE);
    }

    void start(const XML_Char *name, const XML_Char **attributes)
    {
        const std::string element = name;
        const size_t depth = path.size();
        // Pushed before any check can fail: expat may still report the end of an empty element
        // after the parser was stopped, and end() then needs an entry to pop.
        path.push_back(element);
        if (depth == 0) {
            if (element != "fmiModelDescription")
                return fail("the root element is not fmiModelDescription");
            const char *version = attribute(attributes, "fmiVersion");
            model.fmiVersion = version ? version : "";
            // FMI 2 must match exactly, while any version beginning with "3." is taken: "3.0" and
            // "3.0.1" pass, "2.0.1" does not.
            if (model.fmiVersion == "2.0")
                model.version = Version::Fmi2;
            else if (model.fmiVersion.rfind("3.", 0) == 0)
                model.version = Version::Fmi3;
            else
                return fail("unsupported FMI version '" + model.fmiVersion + "'");
            const char *modelName = attribute(attributes, "modelName");
            if (!modelName || !*modelName)
                return fail("the model has no name");
            model.modelName = modelName;
            const char *description = attribute(attributes, "description");
            model.description = description ? description : "";
            const char *token =
                attribute(attributes, model.version == Version::Fmi2 ? "guid" : "instantiationToken");
            model.token = token ? token : "";
            return;
        }
        const bool fmi2 = model.version == Version::Fmi2;
        if (depth == 1) {
            // The kinds are bits and are added up: an FMI 2 unit with both interfaces gets 1 | 2 =
            // 3, so a caller can test for co-simulation alone by comparing with 2.
            if (element == "ModelExchange")
                model.kinds |= fmi2 ? kFmi2KindMe : kFmi3KindMe;
            else if (element == "ScheduledExecution" && !fmi2)
                model.kinds |= kFmi3KindSe;
            else if (element == "CoSimulation") {
                model.kinds |= fmi2 ? kFmi2KindCs : kFmi3KindCs;
                const char *identifier = attribute(attributes, "modelIdentifier");
                model.modelIdentifier = identifier ? identifier : "";
            } else if (element == "ModelVariables")
                inVariables = true;
            return;
        }
        if (!inVariables)
            return;
        if (depth == 2) {
            // Skipping here leaves current null, so the children of such an element are passed
            // over as well.
            if (fmi2 && element != "ScalarVariable")
                return;
            model.variables.emplace_back();
            current = &model.variables.back();
            const char *varName = attribute(attributes, "name");
            const char *reference = attribute(attributes, "valueReference");
            if (!varName || !*varName)
                return fail("a variable has no name");
            current->name = varName;
            if (!reference)
                return fail("variable " + current->name + " has no value reference");
            // strtoull reports overflow only through errno, which it does not clear on success. It
            // also accepts a minus sign and wraps the result ("-18446744073709551615" would become
            // 1), so the sign is tested on its own. 4294967295 is the largest reference taken.
            errno = 0;
            char *end = nullptr;
            unsigned long long vr = strtoull(reference, &end, 10);
            if (errno || end == reference || *end || vr > UINT32_MAX || reference[0] == '-')
                return fail("variable " + current->name + " has the value reference '" + reference +
                            "', which is no unsigned 32-bit number");
            current->valueReference = (uint32_t)vr;
            const char *description = attribute(attributes, "description");
            current->description = description ? description : "";
            const char *causality = attribute(attributes, "causality");
            // A missing causality counts as "local", the default of both standards. A word that is
            // not in the table becomes Unknown, and the variable stays in the list.
            auto found = kCausalities.find(causality ? causality : "local");
            if (found == kCausalities.end() || (fmi2 && found->second == Causality::StructuralParameter))
                current->causality = Causality::Unknown;
            else
                current->causality = found->second;
            if (!fmi2) {
                auto type = kFmi3Types.find(element);
                current->type = type == kFmi3Types.end() ? BaseType::Unknown : type->second;
                current->typeElement = element;
                if (const char *startValue = attribute(attributes, "start")) {
                    current->hasStart = true;
                    current->start = startValue;
                }
            }
            return;
        }
        if (!current)
            return;
        // An empty typeElement means that no type was seen yet, so the first child other than
        // Annotations decides. An unlisted element sets it too, with type Unknown, and later
        // children cannot replace it.
        if (depth == 3 && fmi2 && current->typeElement.empty() && element != "Annotations") {
            auto type = kFmi2Types.find(element);
            current->type = type == kFmi2Types.end() ? BaseType::Unknown : type->second;
            current->typeElement = element;
            if (const char *startValue = attribute(attributes, "start")) {
                current->hasStart = true;
                current->start = startValue;
            }
        } else if (depth == 3 && !fmi2 && element == "Start" && !current->hasStart) {
            // For types that keep their start in child elements. Once one of them had a value,
            // hasStart blocks the following ones, so of several Start children a single value is
            // kept.
            const char *value = attribute(attributes, "value");
            current->hasStart = value != nullptr;
            current->start = value ? value : "";
        }
    }

    void end()
    {
        // The closing element is still in path here, so size 3 means a child of a section, one
        // more than the depth start() saw for it.
        if (path.size() == 3)
            current = nullptr;
        if (path.size() == 2 && path.back() == "ModelVariables")
            inVariables = false;
        path.pop_back();
    }
};

// Expat calls plain functions, so the Reader travels through the user data pointer that Parse
// registers.
void XMLCALL s_start(void *data, const XML_Char *name, const XML_Char **attributes)
{
    static_cast<Reader *>(data)->start(name, attributes);
}

void XMLCALL s_end(void *data, const XML_Char *)
{
    static_cast<Reader *>(data)->end();
}

bool isIdentifier(const std::string &text)
{
    // The casts to unsigned char matter: the ctype functions are undefined for negative values,
    // which a plain char gives for non-ASCII bytes.
    if (text.empty() || isdigit((unsigned char)text[0]))
        return false;
    for (char c : text)
        if (!isalnum((unsigned char)c) && c != '_')
            return false;
    return true;
}

bool isFile(const std::string &path)
{
    // stat follows symbolic links, so a link to a regular file counts, while a directory or a
    // dangling link does not.
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

#if defined(__x86_64__)
constexpr const char *kFmi2Platform = "linux64";
constexpr const char *kFmi3Platform = "x86_64-linux";
#elif defined(__aarch64__)
constexpr const char *kFmi2Platform = "aarch64-linux";
constexpr const char *kFmi3Platform = "aarch64-linux";
#else
constexpr const char *kFmi2Platform = "linux32";
constexpr const char *kFmi3Platform = "x86-linux";
#endif

} // namespace

const char *baseTypeName(BaseType type)
{
    // Indexed by the enum value, so the order must stay that of BaseType: Float64 is value 5 and
    // finds the sixth name. A type added to the enum needs its name at the same place.
    static const char *const names[] = {"Real",   "Integer", "Boolean", "String", "Enumeration", "Float64",
                                        "Float32", "Int8",   "UInt8",   "Int16",  "UInt16",      "Int32",
                                        "UInt32", "Int64",   "UInt64",  "Binary", "Clock",       "Unknown"};
    return names[(int)type];
}

namespace {

// One parse of a model description, fed in pieces.
class Parse {
public:
    // The members are built in the order of their declaration, so parser_ must stay declared
    // before reader_, which copies it. The Reader's address goes to expat, one reason why Parse
    // cannot be copied.
    explicit Parse(ModelDescription &model) : model_(model), parser_(XML_ParserCreate(nullptr)), reader_{parser_, model, "", {}, false, nullptr}
    {
        model = ModelDescription();
        if (parser_) {
            XML_SetUserData(parser_, &reader_);
            XML_SetElementHandler(parser_, s_start, s_end);
        }
    }
    ~Parse()
    {
        if (parser_)
            XML_ParserFree(parser_);
    }
    Parse(const Parse &) = delete;
    Parse &operator=(const Parse &) = delete;

    bool feed(const char *bytes, size_t size, bool last)
    {
        if (!parser_) {
            reader_.error = "out of memory";
            return false;
        }
        // A stop requested by Reader::fail also comes back as an error. Its text is already set
        // then and is kept; expat's own message is used for XML that is not well formed.
        if (XML_Parse(parser_, bytes, (int)size, last) == XML_STATUS_ERROR) {
            if (reader_.error.empty())
                reader_.error = "modelDescription.xml: line " + std::to_string(XML_GetCurrentLineNumber(parser_)) +
                                ": " + XML_ErrorString(XML_GetErrorCode(parser_));
            return false;
        }
        return true;
    }
    bool finish(std::string &error)
    {
        if (reader_.error.empty() && model_.version == Version::Unknown)
            reader_.error = "modelDescription.xml: no fmiModelDescription";
        if (reader_.error.empty())
            return true;
        // The model is emptied on failure, so a caller never sees the variables read before the
        // error.
        error = reader_.error;
        model_ = ModelDescription();
        return false;
    }

private:
    ModelDescription &model_;
    XML_Parser parser_;
    Reader reader_;
};

} // namespace

bool parse_xml(const std::string &directory, ModelDescription &model, std::string &error)
{
    std::ifstream in(directory + "/modelDescription.xml", std::ios::binary);
    if (!in) {
        model = ModelDescription();
        error = "no modelDescription.xml in " + directory;
        return false;
    }
    Parse parse(model);
    char buffer[65536];
    for (;;) {
        in.read(buffer, sizeof(buffer));
        // A short read marks the end. A file of exactly 65536 bytes needs a second round with 0
        // bytes and last set, which lets expat notice elements left open.
        const bool last = in.gcount() < (std::streamsize)sizeof(buffer);
        if (!parse.feed(buffer, (size_t)in.gcount(), last) || last)
            break;
    }
    return parse.finish(error);
}

bool parse_xml_text(const std::string &text, ModelDescription &model, std::string &error)
{
    Parse parse(model);
    // feed passes the size to expat as an int, so larger texts are turned away. The model is empty
    // by then, cleared by the constructor of Parse.
    if (text.size() > (size_t)INT32_MAX) {
        error = "modelDescription.xml: too large";
        return false;
    }
    parse.feed(text.data(), text.size(), true);
    return parse.finish(error);
}

Dll::~Dll()
{
    // The handle is null when dlopen failed, and there is nothing to close.
    if (handle_)
        dlclose(handle_);
}

std::string Dll::libraryPath(const std::string &directory, const ModelDescription &model)
{
    const std::string file = model.modelIdentifier + ".so";
    // FMI 2 units are looked for in their own folder first and then in the FMI 3 one: on x86-64
    // "binaries/linux64", then "binaries/x86_64-linux". The second path is returned without a
    // test, so the caller checks that it exists.
    if (model.version == Version::Fmi2) {
        std::string legacy = directory + "/binaries/" + kFmi2Platform + "/" + file;
        if (isFile(legacy))
            return legacy;
    }
    return directory + "/binaries/" + kFmi3Platform + "/" + file;
}

std::unique_ptr<Dll> Dll::create_dllfmu(const std::string &directory, const ModelDescription &model,
                                       std::string &error)
{
    // The identifier becomes a file name; letters, digits and underscores alone keep it from
    // leading to another folder.
    if (!isIdentifier(model.modelIdentifier)) {
        error = "the model identifier '" + model.modelIdentifier + "' is no C identifier";
        return nullptr;
    }
    const std::string path = libraryPath(directory, model);
    if (!isFile(path)) {
        error = "no shared library " + path;
        return nullptr;
    }
    std::unique_ptr<Dll> dll(new Dll);
    // RTLD_NOW binds all undefined functions at once, so an unmet dependency fails here with a
    // message and not in the middle of a step. RTLD_LOCAL keeps units that export the same FMI
    // names apart.
    dll->handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dll->handle_) {
        const char *why = dlerror();
        error = "could not load " + path + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    dll->version_ = model.version;
    std::string missing;
    // The field's own pointer type drives the cast, so one lambda serves all signatures. It notes
    // the first missing name and goes on; the test after the lookups rejects the library, and the
    // unique_ptr closes it.
    auto resolve = [&](auto &target, const char *name) {
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(dlsym(dll->handle_, name));
        if (!target && missing.empty())
            missing = name;
    };
    if (model.version == Version::Fmi2) {
        Fmi2Functions &f = dll->fmi2_;
        resolve(f.getVersion, "fmi2GetVersion");
        resolve(f.instantiate, "fmi2Instantiate");
        resolve(f.freeInstance, "fmi2FreeInstance");
        resolve(f.setupExperiment, "fmi2SetupExperiment");
        resolve(f.enterInitializationMode, "fmi2EnterInitializationMode");
        resolve(f.exitInitializationMode, "fmi2ExitInitializationMode");
        resolve(f.terminate, "fmi2Terminate");
        resolve(f.doStep, "fmi2DoStep");
        resolve(f.getReal, "fmi2GetReal");
        resolve(f.getInteger, "fmi2GetInteger");
        resolve(f.getBoolean, "fmi2GetBoolean");
        resolve(f.getString, "fmi2GetString");
        resolve(f.setReal, "fmi2SetReal");
        resolve(f.setInteger, "fmi2SetInteger");
        resolve(f.setBoolean, "fmi2SetBoolean");
        resolve(f.setString, "fmi2SetString");
    } else {
        Fmi3Functions &f = dll->fmi3_;
        resolve(f.getVersion, "fmi3GetVersion");
        resolve(f.instantiateCoSimulation, "fmi3InstantiateCoSimulation");
        resolve(f.freeInstance, "fmi3FreeInstance");
        resolve(f.enterInitializationMode, "fmi3EnterInitializationMode");
        resolve(f.exitInitializationMode, "fmi3ExitInitializationMode");
        resolve(f.terminate, "fmi3Terminate");
        resolve(f.doStep, "fmi3DoStep");
// Joins the type name to the field and to the symbol: Int8 fills getInt8 from "fmi3GetInt8" and
// setInt8 from "fmi3SetInt8".
#define OMBFMU_RESOLVE(T)                                                                                            \
    resolve(f.get##T, "fmi3Get" #T);                                                                                 \
    resolve(f.set##T, "fmi3Set" #T);
        OMBFMU_RESOLVE(Float32)
        OMBFMU_RESOLVE(Float64)
        OMBFMU_RESOLVE(Int8)
        OMBFMU_RESOLVE(UInt8)
        OMBFMU_RESOLVE(Int16)
        OMBFMU_RESOLVE(UInt16)
        OMBFMU_RESOLVE(Int32)
        OMBFMU_RESOLVE(UInt32)
        OMBFMU_RESOLVE(Int64)
        OMBFMU_RESOLVE(UInt64)
        OMBFMU_RESOLVE(Boolean)
        OMBFMU_RESOLVE(String)
        OMBFMU_RESOLVE(Binary)
#undef OMBFMU_RESOLVE
    }
    if (!missing.empty()) {
        error = path + " has no function " + missing;
        return nullptr;
    }
    return dll;
}

} // namespace fmil
