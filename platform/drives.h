#pragma once

#include <string>
#include <vector>

// The removable, fixed, remote and RAM drives from C to Z, in that order, each as its letter and a colon.
std::vector<std::wstring> SuitableDrives();
