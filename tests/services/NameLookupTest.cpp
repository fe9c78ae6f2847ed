/*
 * Tests System::Network name lookups against a resolver installed with SetResolver.
 * LookupIPAddresses runs the names on lookup threads and returns one answer per name in the order
 * given. A throw, an empty answer, or no answer by the deadline all give "". TearDown clears the
 * resolver, so the localhost test uses the default one.
 */
#include "services/NameLookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>

using namespace std::chrono_literals;
namespace Network = System::Network;

class NameLookupTest : public ::testing::Test {
protected:
    // Clearing the resolver here keeps one test's resolver from answering in the next.
    void TearDown() override { Network::SetResolver(nullptr); }
};

TEST_F(NameLookupTest, AnswersInTheOrderOfTheNames)
{
    Network::SetResolver([](const std::string& name) -> std::string {
        if (name == "b.test") throw std::runtime_error("resolver broke");
        // The sleep makes c.test answer last, which shows the order follows the names, not
        // completion.
        if (name == "c.test") std::this_thread::sleep_for(20ms); // answers last
        return name == "none.test" ? "" : "10.0.0." + name.substr(0, 1);
    });
    EXPECT_EQ(Network::LookupIPAddresses({"a.test", "b.test", "c.test", "none.test"}, 5s),
              (std::vector<std::string>{"10.0.0.a", "", "10.0.0.c", ""}));
    EXPECT_EQ(Network::LookupIPAddress("a.test"), "10.0.0.a");
}

TEST_F(NameLookupTest, ANameUnansweredByTheDeadlineCountsAsUnresolved)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Network::SetResolver([released](const std::string& name) -> std::string {
        // The lookup for hangs.test blocks until release is set, long past the 200 ms deadline.
        if (name == "hangs.test") released.wait(); // a dead resolver
        return "127.0.0.1";
    });
    const auto answers = Network::LookupIPAddresses({"one.test", "hangs.test", "two.test"}, 200ms);
    EXPECT_EQ(answers, (std::vector<std::string>{"127.0.0.1", "", "127.0.0.1"}));
    // Releasing lets the blocked lookup thread finish after the answers are in.
    release.set_value();
}

TEST_F(NameLookupTest, TheSystemResolverKnowsLocalhostFromTheHostsFile)
{
    EXPECT_FALSE(Network::LookupIPAddress("localhost").empty());
    EXPECT_EQ(Network::LookupIPAddress(""), "");
}

// A lookup thread is one the app starts: a stack overflow on it must reach the crash hooks.
TEST_F(NameLookupTest, LookupThreadsHaveAnAlternateSignalStack)
{
    Network::SetResolver([](const std::string&) -> std::string {
        stack_t stack{};
        return sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE) == 0 ? "10.0.0.1" : "";
    });
    EXPECT_EQ(Network::LookupIPAddresses({"a.test", "b.test"}, 5s), (std::vector<std::string>{"10.0.0.1", "10.0.0.1"}));
}
