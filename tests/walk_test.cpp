// The walk and the drive list, through the two searches that share them.
#include "prescan/search.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_resources.h"

namespace {

// While it lives, the machine has the given drives, each a subfolder of `folder` named for its letter.
class Drives {
public:
    Drives(const Folder& folder, std::map<wchar_t, UINT> types) : folder(folder), types(std::move(types)) {}

    std::vector<std::wstring> listed;  // the patterns asked for

private:
    std::wstring Real(const std::wstring& path) const {
        return types.contains(path[0]) ? folder / (path[0] + path.substr(2)) : path;
    }

    const Folder& folder;
    std::map<wchar_t, UINT> types;
    GetDriveTypeWHook driveType{[this](const std::wstring& root) {
        return root.substr(1) == L":\\" && types.contains(root[0]) ? types[root[0]] : DRIVE_NO_ROOT_DIR;
    }};
    FindFirstFileWHook list{[this](const wchar_t* pattern, auto entry) {
        listed.push_back(pattern);
        return FindFirstFileW(Real(pattern).c_str(), entry);
    }};
    PathFileExistsWHook exists{[this](const wchar_t* path) { return PathFileExistsW(Real(path).c_str()); }};
    CreateFileWHook open{
        [this](const wchar_t* path, auto... rest) { return CreateFileW(Real(path).c_str(), rest...); }};
};

const std::map<wchar_t, UINT> kDriveTypes = {{L'B', DRIVE_FIXED},     {L'C', DRIVE_FIXED},   {L'D', DRIVE_CDROM},
                                             {L'E', DRIVE_REMOVABLE}, {L'F', DRIVE_UNKNOWN}, {L'G', DRIVE_RAMDISK},
                                             {L'Z', DRIVE_REMOTE}};

using KeySearchWalk = EngineTest;

TEST_F(KeySearchWalk, StopsAtTheFirstDriveThatHoldsAnEncryptedFile) {
    const std::string encrypted = MakeSample(100, {1, -16}).encrypted;
    for (const wchar_t* name : {L"B\\b.enc", L"D\\d.enc", L"G\\g.enc", L"Z\\z.enc"}) {
        folder.Add(name, encrypted);
    }
    folder.Add(L"C\\plain.enc", "plain");
    const Drives drives(folder, kDriveTypes);

    Start(L"SYSTEM");

    EXPECT_THAT(drives.listed, ElementsAre(L"C:\\*", L"E:\\*", L"G:\\*"));
    EXPECT_THAT(TakeLog(), HasSubstr(L"Found: G:\\g.enc\n"));
}

TEST_F(KeySearchWalk, GoesDepthFirstAndKeepsATrailingBackslash) {
    const std::string encrypted = MakeSample(100, {1, -16}).encrypted;
    folder.Add(L".a\\deep\\first.enc", encrypted);
    folder.Add(L"b.enc", encrypted);

    Start(folder.path + L'\\');

    EXPECT_THAT(TakeLog(), HasSubstr(L"Found: " + folder.path + L"\\\\.a\\deep\\first.enc\n"));
}

using PreScanWalk = FrameTest;

TEST_F(PreScanWalk, WalksEverySuitableDriveToItsEnd) {
    for (const wchar_t* name : {L"C\\a\\1.enc", L"C\\b.enc", L"C\\c.txt", L"D\\d.enc", L"Z\\z.enc"}) {
        folder.Add(name, "");
    }
    const Drives drives(folder, kDriveTypes);

    EXPECT_EQ(FindEncryptedFiles(L"SYSTEM"), 1);

    EXPECT_THAT(engine.foundFiles, ElementsAre(L"C:\\a\\1.enc", L"C:\\b.enc", L"Z:\\z.enc"));
    EXPECT_EQ(TakeLog(), L"[FOUND:3]\r\n");
}

TEST_F(PreScanWalk, DropsOneTrailingBackslashAndTheListOnlyGrows) {
    folder.Add(L"a.enc", "");
    EXPECT_EQ(FindEncryptedFiles(L""), 0);
    EXPECT_EQ(FindEncryptedFiles((folder.path + L"\\").c_str()), 1);
    EXPECT_EQ(FindEncryptedFiles((folder.path + L"\\\\").c_str()), 1);
    EXPECT_EQ(FindEncryptedFiles((folder / L"missing").c_str()), 1);

    EXPECT_THAT(engine.foundFiles, ElementsAre(folder / L"a.enc", folder / L"\\a.enc"));
    EXPECT_EQ(TakeLog(), L"[NONE]\r\n[FOUND:1]\r\n[FOUND:2]\r\n[FOUND:2]\r\n");
}

TEST_F(PreScanWalk, FollowsLinksButNotIntoAFolderThatItIsInside) {
    const Folder elsewhere;
    elsewhere.Add(L"far.enc", "");
    folder.Add(L"sub\\near.enc", "");
    MakeFolderLink(folder / L"sub\\up", folder.path);
    MakeFolderLink(folder / L"sub\\self", folder / L"sub");
    MakeFolderLink(folder / L"out", elsewhere.path);
    MakeFolderLink(folder / L"out again", elsewhere.path);
    MakeFolderLink(elsewhere / L"back", folder.path);
    const OpenResources open;

    engine.ScanFolder(folder.path);

    EXPECT_THAT(engine.foundFiles, UnorderedElementsAre(folder / L"out\\far.enc", folder / L"out again\\far.enc",
                                                        folder / L"sub\\near.enc"));
    EXPECT_EQ(open.listings, 0);
    EXPECT_EQ(open.files, 0);
}

}  // namespace
