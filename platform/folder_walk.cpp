/*
 * Walks a folder tree with a stack of open listings in place of recursion. Each turn of the loop
 * takes one entry from the deepest listing: a file goes to `visit`, while a folder is pushed and
 * read to its end before its parent goes on. A listing that runs out is popped, which closes its
 * search handle. The stack also records which folders the walk is inside, as each level keeps its
 * folder's id.
 */
#include "platform/folder_walk.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace {

// The entries of one folder, handed out one at a time.
class Listing {
public:
    Listing(std::wstring&& path, std::optional<FileId> id) : folder(std::move(path)), id(id) {}

    const std::wstring& Folder() const { return folder; }
    const std::optional<FileId>& Id() const { return id; }

    // The first call opens the search, which already yields an entry. If that fails, the handle
    // stays empty and the answer is false, so the walk drops the folder as if it had ended.
    bool Next(WIN32_FIND_DATAW& entry) {
        if (handle) {
            return FindNextFileW(handle.Get(), &entry);
        }
        handle.Reset(FindFirstFileW((folder + L"\\*").c_str(), &entry));
        return static_cast<bool>(handle);
    }

private:
    struct Traits {
        using Type = HANDLE;
        static HANDLE None() { return INVALID_HANDLE_VALUE; }
        static void Close(HANDLE handle) { FindClose(handle); }
    };

    std::wstring folder;
    std::optional<FileId> id;
    UniqueHandle<Traits> handle;
};

void EnterUnlessInside(std::vector<Listing>& levels, std::wstring folder) {
    // Without the backslash, "C:" would be the drive's current folder and not its root.
    const std::optional<FileId> id = IdOf((folder + L'\\').c_str());
    // The comparison covers just the levels now open: a link to a parent folder is not entered,
    // but a folder reached by two separate links is listed twice.
    if (!id || std::ranges::find(levels, id, &Listing::Id) == levels.end()) {
        levels.emplace_back(std::move(folder), id);
    }
}

}  // namespace

Walk WalkFiles(const std::wstring& folder, const std::function<Walk(const std::wstring& path)>& visit) {
    // No recursion: the depth is the disk's to choose, and the stack is the host's.
    std::vector<Listing> levels;
    EnterUnlessInside(levels, folder);

    while (!levels.empty()) {
        WIN32_FIND_DATAW entry;
        if (!levels.back().Next(entry)) {
            levels.pop_back();
            continue;
        }
        const std::wstring_view name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) || name == L"." || name == L"..") {
            continue;
        }
        std::wstring path = levels.back().Folder() + L'\\' + entry.cFileName;
        if (!PathFileExistsW(path.c_str())) {
            continue;
        }
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // This may reallocate `levels`, so no reference from back() may be held across it.
            EnterUnlessInside(levels, std::move(path));
        } else if (visit(path) == Walk::Stop) {
            return Walk::Stop;
        }
    }
    return Walk::Continue;
}
