// Fails each platform call of one ScanFile in turn, until a run meets no failure.
#include <set>

#include "tests/support/fixtures.h"
#include "tests/support/open_resources.h"

namespace {

// While it lives, the platform call with the given number fails. Calls that only give something back are left out.
class NthCallFails {
public:
    explicit NthCallFails(size_t number) : number(number) {}

    std::vector<std::string> calls;

private:
    template <typename AnyHook, typename Result = BOOL>
    AnyHook Failing(const char* name, Result failure = FALSE) {
        return AnyHook([=, this](auto... arguments) {
            calls.push_back(name);
            return calls.size() == number ? Fail(ERROR_IO_DEVICE, failure) : AnyHook::Dispatch(arguments...);
        });
    }

    size_t number;
    CreateFileWHook open = Failing<CreateFileWHook>("open", INVALID_HANDLE_VALUE);
    PathFileExistsWHook exists = Failing<PathFileExistsWHook>("exists");
    GetFileInformationByHandleHook identify = Failing<GetFileInformationByHandleHook>("identify");
    GetFileSizeExHook size = Failing<GetFileSizeExHook>("size");
    SetFilePointerExHook seek = Failing<SetFilePointerExHook>("seek");
    ReadFileHook read = Failing<ReadFileHook>("read");
    WriteFileHook write = Failing<WriteFileHook>("write");
    MoveFileExWHook move = Failing<MoveFileExWHook>("move");
    DeleteFileWHook remove = Failing<DeleteFileWHook>("delete");
    GetFileAttributesWHook getAttributes = Failing<GetFileAttributesWHook>("get attributes", INVALID_FILE_ATTRIBUTES);
    SetFileAttributesWHook setAttributes = Failing<SetFileAttributesWHook>("set attributes");
    CryptDuplicateKeyHook duplicate = Failing<CryptDuplicateKeyHook>("duplicate");
    CryptAcquireContextWHook acquire = Failing<CryptAcquireContextWHook>("acquire");
    CryptImportKeyHook import = Failing<CryptImportKeyHook>("import");
    CryptDecryptHook decrypt = Failing<CryptDecryptHook>("decrypt");
};

class FaultInjection : public EngineTest {
protected:
    // Returns the kinds of call that the undisturbed run made.
    std::set<std::string> FailEachCall(const Sample& sample, bool cleanFileExists) {
        for (size_t number = 1;; ++number) {
            const Folder files;
            const std::wstring path = files.Add(L"a.enc", sample.encrypted);
            if (cleanFileExists) {
                SetFileAttributesW(files.Add(L"a", "the user's own").c_str(), FILE_ATTRIBUTE_READONLY);
            }
            const Snapshot before = files.Look();
            g_engine->failedFiles.clear();

            int32_t result;
            std::vector<std::string> calls;
            {
                const OpenResources open;
                const NthCallFails fault(number);
                result = ScanFile(path.c_str());
                calls = fault.calls;
                EXPECT_THAT((std::array{open.files, open.keys, open.contexts}), testing::Each(0)) << "call " << number;
            }
            if (calls.size() < number) {
                EXPECT_EQ(result, 1);
                EXPECT_TRUE(files.HoldsExactly({{L"a", sample.clean}}));
                return {calls.begin(), calls.end()};
            }

            SCOPED_TRACE("call " + std::to_string(number) + ", " + calls[number - 1]);
            if (result == 1) {
                EXPECT_TRUE(PathFileExistsW((files / L"a").c_str()) && ReadBytes(files / L"a") == sample.clean);
                TakeLog();
            } else {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(files.Look(), before);
                EXPECT_EQ(g_engine->failedFiles.size(), 1u);
                EXPECT_THAT(TakeLog(), HasSubstr(L" 45D")) << "the log gives the error";
            }
        }
    }
};

TEST_F(FaultInjection, AFileIsRestoredOrTheFolderIsAsItWas) {
    const Layout layout = {2, -8};
    StartWithKey(layout);
    g_engine->overwriteCleanFiles = 1;
    const Sample sample = MakeSample(kMebibyte + 5000, layout);

    // Naming the calls shows that every hook is reached, and that the guard is free when there is nothing to guard.
    std::set<std::string> calls = {"exists",         "open",      "size",    "seek",   "read",    "write",   "delete",
                                   "set attributes", "duplicate", "acquire", "import", "decrypt", "identify"};
    EXPECT_EQ(FailEachCall(sample, false), calls);
    calls.insert({"get attributes", "move"});
    EXPECT_EQ(FailEachCall(sample, true), calls);

    FailEachCall(MakeSample(0, layout), true);
}

}  // namespace
