// Helpers shared by the tests of the agent model.
#pragma once

#include "omb_private.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Every test starts and ends with a fresh library context.
class FreshContext : public ::testing::Test {
protected:
    void SetUp() override { omb_clear_context(); }
    void TearDown() override { omb_clear_context(); }
};

// A text the library allocated, as a string ("" for none), freed.
inline std::string take_text(char *text)
{
    std::string result = text ? text : "";
    free(text);
    return result;
}

// A fresh library context with one agent, named by the constructor.
class OneAgent : public FreshContext {
protected:
    explicit OneAgent(const char *name = "tester") : name_(name) {}
    void SetUp() override
    {
        FreshContext::SetUp();
        agent = ombagent_new(name_, false);
    }
    void TearDown() override
    {
        ombagent_destroy(&agent);
        FreshContext::TearDown();
    }
    std::string definition_json() { return take_text(ombagent_definition_json(agent)); }
    std::string mapping_json() { return take_text(ombagent_mapping_json(agent)); }
    ombagent_t *agent = nullptr;

private:
    const char *name_;
};

// Collects the lines the library logs on standard error while it lives.
class LogCapture {
public:
    LogCapture() : console_(omb_log_console())
    {
        omb_log_set_console(true);
        testing::internal::CaptureStderr();
    }
    ~LogCapture()
    {
        if (!taken_)
            testing::internal::GetCapturedStderr();
        omb_log_set_console(console_);
    }
    std::string text()
    {
        if (!taken_) {
            text_ = testing::internal::GetCapturedStderr();
            taken_ = true;
        }
        return text_;
    }

private:
    bool console_;
    bool taken_ = false;
    std::string text_;
};

// Collects the console lines of the library (both streams) while it lives.
class ConsoleCapture {
public:
    explicit ConsoleCapture(omb_log_level_t level = OMB_LOG_TRACE)
    {
        omb_log_set_console(true);
        omb_log_set_console_level(level);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
    }
    // A check that failed while capturing (an ASSERT returning early) wrote its message into the
    // capture: it is shown with the rest then.
    ~ConsoleCapture()
    {
        if (done_)
            return;
        auto [out, err] = finish();
        if (::testing::Test::HasFailure())
            std::fprintf(stderr, "%s%s", out.c_str(), err.c_str());
    }
    // Stops capturing; returns standard output then standard error.
    std::pair<std::string, std::string> finish()
    {
        done_ = true;
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        omb_log_set_console(false);
        return {out, err};
    }
    std::string all()
    {
        auto [out, err] = finish();
        return out + err;
    }

private:
    bool done_ = false;
};

// A temporary folder used as HOME while it lives.
class TemporaryHome {
public:
    TemporaryHome()
    {
        char pattern[] = "/tmp/ruvidevi-test-XXXXXX";
        path_ = mkdtemp(pattern);
        const char *old = getenv("HOME");
        had_home_ = old != nullptr;
        if (had_home_)
            old_home_ = old;
        setenv("HOME", path_.c_str(), 1);
    }
    ~TemporaryHome()
    {
        if (had_home_)
            setenv("HOME", old_home_.c_str(), 1);
        else
            unsetenv("HOME");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
    std::string old_home_;
    bool had_home_ = false;
};

inline std::string read_file(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return {};
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        text.append(buffer, n);
    fclose(f);
    return text;
}

// A German numeric locale (decimal comma) in force for the test's scope, compiled for it when the
// system has none installed; `active` tells whether there was one. The locale in force before
// comes back at the end of the scope.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : saved_(setlocale(LC_NUMERIC, nullptr))
    {
        active = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        if (active)
            return;
        char dir_template[] = "/tmp/omb_locale_XXXXXX";
        const std::string dir = mkdtemp(dir_template);
        if (std::system(("localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1").c_str()) == 0) {
            setenv("LOCPATH", dir.c_str(), 1);
            active = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
            unsetenv("LOCPATH");
        }
        std::filesystem::remove_all(dir);
    }
    ~DecimalCommaLocale() { setlocale(LC_NUMERIC, saved_.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale &) = delete;
    DecimalCommaLocale &operator=(const DecimalCommaLocale &) = delete;
    bool active = false;

private:
    std::string saved_;
};
