/*
 * A GoogleTest listener records the running test's full name and its start time under one mutex. A
 * detached thread wakes every second. Once a test has run kTestLimitSeconds or longer, the thread
 * prints that test's name and ends the process with _Exit, which skips destructors and atexit
 * handlers that a hung test could block. Because of the one-second polling, a test may overrun the
 * limit by up to about a second.
 */
#include "support/TestWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testenv {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_lock;
std::string g_running;
Clock::time_point g_started;

class Watch : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_running = std::string(info.test_suite_name()) + "." + info.name();
        g_started = Clock::now();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_running.clear();
    }
};

void watch()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::lock_guard<std::mutex> hold(g_lock);
        // Between tests g_running is empty, so time spent outside any test never trips the limit.
        if (g_running.empty() || Clock::now() - g_started < std::chrono::seconds(kTestLimitSeconds))
            continue;
        std::fprintf(stderr, "%s: still running after %d s, the test binary stops\n", g_running.c_str(),
            kTestLimitSeconds);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace

void installTestWatchdog()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new Watch);
    std::thread(watch).detach();
}

} // namespace testenv
