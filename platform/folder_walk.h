#pragma once

#include <functional>
#include <string>

enum class Walk { Continue, Stop };

// Calls `visit` with the path of each file below `folder`, depth first and in listing order, until it answers Stop.
// Returns Stop when it did.
//
// A path is `folder`, exactly as given, a backslash and the rest. What cannot be listed is passed over. Links are
// followed, but never into a folder that the walk is already inside.
Walk WalkFiles(const std::wstring& folder, const std::function<Walk(const std::wstring& path)>& visit);
