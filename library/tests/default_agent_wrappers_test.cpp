// The default agent's callbacks without the agent argument, the wrappers kept for them, and the
// deprecated "parameter" names.
#include "omb_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class DefaultAgentWrappers : public FreshContext {};

struct Calls {
    std::vector<std::string> seen;
};

TEST_F(DefaultAgentWrappers, MuteObserverGetsTheStateAndItsData)
{
    Calls calls;
    omb_observe_mute(
        [](bool muted, void *data) {
            static_cast<Calls *>(data)->seen.push_back(muted ? "muted" : "unmuted");
        },
        &calls);
    ASSERT_EQ(zlist_size(core_context->mute_cb_wrappers), 1u);
    omb_agent_mute();
    ombagent_unmute(core_agent);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"muted", "unmuted"}));
}

TEST_F(DefaultAgentWrappers, AgentEventObserverGetsTheEventWithoutTheAgent)
{
    Calls calls;
    omb_observe_agent_events(
        [](omb_agent_event_t event, const char *uuid, const char *name, const void *,
           void *data) {
            static_cast<Calls *>(data)->seen.push_back(std::to_string(event) + " " + name + " " +
                                                       (uuid ? "uuid" : "none"));
        },
        &calls);
    ombagent_t *other = ombagent_new("other", true);
    ombagent_deactivate(other);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"3 other uuid", "5 other uuid",
                                                    "6 other uuid"}));
}

TEST_F(DefaultAgentWrappers, ConstraintsEnforcementSwitch)
{
    omb_constraints_enforce(true);
    ASSERT_NE(core_agent, nullptr);
    EXPECT_TRUE(core_agent->enforce_constraints);
    omb_constraints_enforce(false);
    EXPECT_FALSE(core_agent->enforce_constraints);
}

// One deprecated name: how to call it, the replacement it names and what must be seen after.
struct Alias {
    const char *name;
    const char *replacement;
    std::function<void()> call;
    std::function<void()> check;
};

std::vector<Alias> aliases(ombagent_t *agent)
{
    return {
        {"omb_parameter_create", "omb_attribute_create",
         [] { EXPECT_EQ(omb_parameter_create("gain", OMB_DOUBLE_T, nullptr, 0), OMB_SUCCESS); },
         [] { EXPECT_NE(model_find_io_by_name(core_agent, "gain", OMB_ATTRIBUTE_T), nullptr); }},
        {"omb_parameter_remove", "omb_attribute_remove",
         [] {
             omb_attribute_create("gain", OMB_DOUBLE_T, nullptr, 0);
             EXPECT_EQ(omb_parameter_remove("gain"), OMB_SUCCESS);
         },
         [] { EXPECT_EQ(model_find_io_by_name(core_agent, "gain", OMB_ATTRIBUTE_T), nullptr); }},
        {"ombagent_parameter_create", "ombagent_attribute_create",
         [agent] {
             EXPECT_EQ(ombagent_parameter_create(agent, "gain", OMB_INTEGER_T, nullptr, 0),
                       OMB_SUCCESS);
         },
         [agent] { EXPECT_NE(model_find_io_by_name(agent, "gain", OMB_ATTRIBUTE_T), nullptr); }},
        {"ombagent_parameter_remove", "ombagent_attribute_remove",
         [agent] {
             ombagent_attribute_create(agent, "gain", OMB_INTEGER_T, nullptr, 0);
             EXPECT_EQ(ombagent_parameter_remove(agent, "gain"), OMB_SUCCESS);
         },
         [agent] { EXPECT_EQ(model_find_io_by_name(agent, "gain", OMB_ATTRIBUTE_T), nullptr); }},
        // A failing replacement: the warning is still given once and the failure returned.
        {"omb_parameter_remove", "omb_attribute_remove",
         [] { EXPECT_EQ(omb_parameter_remove("missing"), OMB_FAILURE); }, [] {}},
        {"ombagent_parameter_create", "ombagent_attribute_create",
         [agent] {
             EXPECT_EQ(ombagent_parameter_create(agent, "bad\tname", OMB_INTEGER_T, nullptr, 0),
                       OMB_FAILURE);
         },
         [] {}},
    };
}

size_t count_of(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(DefaultAgentWrappers, DeprecatedNamesWarnOnceAndDoWhatTheirReplacementDoes)
{
    for (size_t i = 0; i < aliases(nullptr).size(); ++i) {
        omb_clear_context();
        core_init_agent();
        ombagent_t *agent = ombagent_new("pump", true);
        Alias alias = aliases(agent)[i];
        SCOPED_TRACE(alias.name);
        ConsoleCapture capture(OMB_LOG_WARN);
        alias.call();
        std::string lines = capture.all();
        alias.check();
        const std::string warning = std::string("no_name;WARNING;") + alias.name +
                                    ";this function is deprecated, please use " +
                                    alias.replacement + " instead.\n";
        EXPECT_EQ(count_of(lines, warning), 1u) << lines;
    }
}

} // namespace
