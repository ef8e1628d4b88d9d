#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frame/exports.h"
#include "tests/support/fake_engine.h"
#include "tests/support/folder.h"
#include "tests/support/harness.h"

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// The log file of this program, and of the DLL when this program loads it.
std::wstring LogFile();
// What has been logged since the last call.
std::wstring TakeLog();

// Init, for a location and the option values.
const InitResult& Start(std::wstring location, const std::vector<int32_t>& options = {});

// What SplitEncryptedPath makes of a path: "folder|name|suffix", or "refused".
std::wstring SplitOf(const std::wstring& path);

// An empty folder, an empty log that is ready for writing, and file numbers that begin at 0.
class LibraryTest : public testing::Test {
protected:
    LibraryTest();

    Folder folder;
};

// The frame, driving a FakeEngine.
class FrameTest : public LibraryTest {
protected:
    FrameTest() { g_engine = &engine; }

    FakeEngine engine;
};

// The frame, driving the real engine inside the test program, where hooks reach it.
class EngineTest : public LibraryTest {
protected:
    EngineTest();
    ~EngineTest() override;

    // A new engine that has learnt nothing, as after unloading and loading the library.
    void Reload();
    // Reloads, and starts a run that learns the extension ".enc", the layout and the right key. Empties the log.
    void StartWithKey(Layout layout);

    StandInService service;
};
