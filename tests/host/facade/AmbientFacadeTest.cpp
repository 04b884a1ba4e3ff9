/*
 * Checks the text of the debug log lines and the callbacks that reach a host. Callbacks are sent
 * through static functions that find their host by the current runtime, so a host is attached to a
 * runtime first, and each send writes its log line before it calls the host. The recording host
 * keeps every call as a pair of method and text, or throws when told to. LogCapture collects the
 * lines, and its place in a test decides which of them are counted.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "host/facade/AmbientDebug.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

// The prefix holds the id of the logging thread, which differs from run to run, so the expected
// text is built with it.
std::string Tid() {
    return std::to_string(AmbientDebug::CurrentThreadId());
}

TEST(AmbientDebug, LinesCarryCallerPrefixThreadAndMessage) {
    LogCapture log;
    AmbientDebug::Log("GameManager", "LoadScene", "LoadScene 7");
    AmbientDebug::Warn("UnityShim", "Awake", "Dupe UnityShim");
    AmbientDebug::VerboseLog("RadarData", "UpdateData", "UpdateData-Start");
    AmbientDebug::VerboseLog("RadarData", "Update", "Centroid: {0}", 0.5f);
    ASSERT_EQ(log.lines.size(), 2u);  // verbose logging is built out
    EXPECT_EQ(log.lines[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines[0].text, "GameManager-LoadScene(" + Tid() + "): LoadScene 7");
    EXPECT_EQ(log.lines[1].level, LogLevel::Warning);
    EXPECT_EQ(log.lines[1].text, "UnityShim-Awake(" + Tid() + "): Dupe UnityShim");
    // Without a method name the whole prefix is empty, thread id included.
    EXPECT_EQ(AmbientDebug::FormatPrefix("GameManager", ""), "");
}

// The expected line has "Start" twice: the first is this function's name, picked up by the macro,
// and the second is the message passed to it. Renaming the function changes the first.
void Start() {
    AMBIENT_LOG("RadarData", "Start");
}

TEST(AmbientDebug, MacroNamesTheCallingFunction) {
    LogCapture log;
    Start();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "RadarData-Start(" + Tid() + "): Start");
}

struct RecordingHost : IHostConnection {
    std::vector<std::pair<std::string, std::string>> calls;
    bool fail = false;
    void Call(std::string_view method, std::string_view text) override {
        // Throws before recording, so a failed call leaves no entry in calls.
        if (fail) throw std::runtime_error("host failed");
        // Copies both views into strings, since the tests read them after the call has returned.
        calls.emplace_back(method, text);
    }
};

// The host is the runtime's: each test attaches to a fresh one.
class CallbackTest : public ::testing::Test {
protected:
    // Creating a runtime makes it the current one, so the tests can send without opening a scope.
    Runtime runtime;
};

TEST_F(CallbackTest, EachCallbackLogsThenCallsTheAttachedHost) {
    struct Case {
        // The lambdas capture nothing and so convert to plain function pointers, which lets
        // senders with and without an id share one table.
        void (*send)();
        const char* logged;
        const char* method;
        // An id arrives as decimal digits. -9000000000 does not fit in 32 bits, so narrowing it
        // anywhere on the way would show here.
        const char* text;
    };
    const Case cases[] = {
        {[] { AmbientCallbackInterface::sendOnUnitySceneLoadedSuccessfully(7); },
         "sendOnUnitySceneLoadedSuccessfully", "onUnitySceneLoadedSuccessfully", "7"},
        {[] { AmbientCallbackInterface::sendOnUnitySceneLoadingFailure(-9000000000LL); },
         "sendOnUnitySceneLoadingFailure", "onUnitySceneLoadingFailure", "-9000000000"},
        {[] { AmbientCallbackInterface::sendOnUnityUnloadRequestCompleted(); },
         "sendOnUnityUnloadRequestCompleted", "onUnityUnloadRequestCompleted", ""},
        {[] { AmbientCallbackInterface::SendOnRadarEnabledSceneStarted(); }, "sendOnRadarEnabledSceneStarted",
         "onRadarEnabledSceneStarted", ""},
        {[] { AmbientCallbackInterface::SendOnRadarEnabledSceneDestroyed(); },
         "sendOnRadarEnabledSceneDestroyed", "onRadarEnabledSceneDestroyed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        RecordingHost host;
        LogCapture log;
        // Without a host (a desktop build) the line is written and nothing is sent.
        c.send();
        ASSERT_EQ(log.lines.size(), 1u);
        // Looking for "): " in front ties the message to the end of the prefix without spelling
        // out the thread id.
        EXPECT_NE(log.lines[0].text.find(std::string("): ") + c.logged), std::string::npos);
        // rfind with position 0 can match only at the very start of the line.
        EXPECT_EQ(log.lines[0].text.rfind("AmbientCallbackInterface-", 0), 0u);

        AmbientCallbackInterface::AttachHost(runtime, &host);
        c.send();
        // The host lives for one turn of the loop and the runtime for the whole test. Detaching
        // keeps the next case's first send from reaching a host that is gone.
        AmbientCallbackInterface::AttachHost(runtime, nullptr);
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].first, c.method);
        EXPECT_EQ(host.calls[0].second, c.text);
        // One line from the send without a host and one from the send with it.
        EXPECT_EQ(log.lines.size(), 2u);
    }
}

TEST_F(CallbackTest, HostFailureReachesTheSenderAfterTheLogLine) {
    RecordingHost host;
    host.fail = true;
    AmbientCallbackInterface::AttachHost(runtime, &host);
    LogCapture log;
    EXPECT_THROW(AmbientCallbackInterface::SendOnRadarEnabledSceneStarted(), std::runtime_error);
    // The line is there although the call threw, because it is written first.
    EXPECT_TRUE(log.Contains("sendOnRadarEnabledSceneStarted"));
}

TEST_F(CallbackTest, ACallbackGoesToTheHostOfTheCurrentRuntime) {
    RecordingHost mine, theirs;
    AmbientCallbackInterface::AttachHost(runtime, &mine);
    LogCapture log;
    {
        Runtime other;
        AmbientCallbackInterface::AttachHost(other, &theirs);
        // The newer runtime is current from its creation, so id 2 goes to its host.
        AmbientCallbackInterface::sendOnUnitySceneLoadedSuccessfully(2);
        // Makes the fixture's runtime current again while the other one is still alive, so id 1
        // goes to the first host.
        Runtime::CurrentScope first(runtime);
        AmbientCallbackInterface::sendOnUnitySceneLoadedSuccessfully(1);
    }
    // Both the scope and the second runtime have ended, and the fixture's runtime is current once
    // more.
    AmbientCallbackInterface::sendOnUnityUnloadRequestCompleted();
    using Calls = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(mine.calls,
              (Calls{{"onUnitySceneLoadedSuccessfully", "1"}, {"onUnityUnloadRequestCompleted", ""}}));
    EXPECT_EQ(theirs.calls, (Calls{{"onUnitySceneLoadedSuccessfully", "2"}}));
}

}  // namespace
}  // namespace ambient
