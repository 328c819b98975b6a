#pragma once

// The web engine starts once in a process: when the application object it started under is gone,
// so is the engine, and a web view made under a later application object crashes the process.
// Each test makes its own application, so a test that makes a web view begins with
// QUILLORY_WEB_ENGINE_TEST(). Selected alone (CTest runs every test so) it runs in this process;
// in a run of several tests it runs in a new process of this program with only itself selected,
// and that run's result is this test's. The application fixture fails a test that starts the
// engine without saying so.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace WebEngineTest {

// Set while a test that said it starts the engine runs in this process.
inline bool& Declared()
{
    static bool declared = false;
    return declared;
}

// Whether the engine runs in this process: its IO thread is there.
inline bool EngineRuns()
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "Chrome_IOThread")
            return true;
    }
    return false;
}

enum class Run { Here, Elsewhere, SkippedElsewhere };

// Runs the current test alone in a new process of this program, unless it is the only one.
inline Run InOwnProcess()
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (unit.test_to_run_count() <= 1) {
        Declared() = true;
        return Run::Here;
    }
    const ::testing::TestInfo& test = *unit.current_test_info();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    // The names are C++ identifiers; the result file, if one is asked for, is this run's.
    const std::string command = "env -u GTEST_OUTPUT -u XML_OUTPUT_FILE '" + program
        + "' '--gtest_filter=" + test.test_suite_name() + "." + test.name() + "' 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        ADD_FAILURE() << "Could not start " << command;
        return Run::Elsewhere;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, read);
    const int status = pclose(child);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "In its own process:\n" << output;
        return Run::Elsewhere;
    }
    return output.find("[  SKIPPED ] 1 test") != std::string::npos ? Run::SkippedElsewhere : Run::Elsewhere;
}

} // namespace WebEngineTest

#define QUILLORY_WEB_ENGINE_TEST()                                                                                     \
    do {                                                                                                               \
        const WebEngineTest::Run run = WebEngineTest::InOwnProcess();                                                  \
        if (run == WebEngineTest::Run::SkippedElsewhere)                                                               \
            GTEST_SKIP() << "Skipped in its own process";                                                              \
        if (run == WebEngineTest::Run::Elsewhere)                                                                      \
            return;                                                                                                    \
    } while (false)
