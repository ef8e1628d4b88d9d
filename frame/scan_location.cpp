/*
 * Turns a scan location into the list of folders to search, matching the whole-system word
 * exactly, including its case.
 */
#include "frame/scan_location.h"

#include "platform/drives.h"

std::vector<std::wstring> FoldersToSearch(std::wstring_view location) {
    return location == kWholeSystem ? SuitableDrives() : std::vector{std::wstring(location)};
}
