/*
 * Finds the drives worth searching by asking Windows for the type of each letter from C to Z,
 * which leaves out unused letters and optical drives.
 */
#include "platform/drives.h"

#include "platform/win32.h"

std::vector<std::wstring> SuitableDrives() {
    std::vector<std::wstring> drives;
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        const std::wstring drive{letter, L':'};
        const UINT type = GetDriveTypeW((drive + L'\\').c_str());
        if (type == DRIVE_REMOVABLE || type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_RAMDISK) {
            drives.push_back(drive);
        }
    }
    return drives;
}
