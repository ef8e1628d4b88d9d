// The records handed to the host. It reads them by byte position, which the assertions below pin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

constexpr size_t kEngineNameCapacity = 130;

// The order and types of the fields are the layout that the host reads, so a new or moved field
// breaks it.
struct InfoRecord {
    wchar_t* engineName;  // a separate block of kEngineNameCapacity units
    wchar_t engineDescription[1024];
    int32_t infoFlags;
    int32_t hasSystemScanOption;
    int32_t constantOne;
    std::vector<std::wstring> optionNames;
    std::vector<std::wstring> optionDescriptions;
};

// The pointer takes 8 bytes and the description 2,048, which puts the flags at 2056. Three
// integers end at 2068, four bytes of padding align the first vector to 2072, and two vectors of
// 24 bytes give 2120.
static_assert(sizeof(InfoRecord) == 2120);
static_assert(offsetof(InfoRecord, engineName) == 0);
static_assert(offsetof(InfoRecord, engineDescription) == 8);
static_assert(offsetof(InfoRecord, infoFlags) == 2056);
static_assert(offsetof(InfoRecord, hasSystemScanOption) == 2060);
static_assert(offsetof(InfoRecord, constantOne) == 2064);
static_assert(offsetof(InfoRecord, optionNames) == 2072);
static_assert(offsetof(InfoRecord, optionDescriptions) == 2096);
static_assert(sizeof(std::vector<std::wstring>) == 24 && sizeof(std::wstring) == 32);

constexpr int32_t kStatusReady = 1;
constexpr int32_t kStatusNothingToDo = 0;
constexpr int32_t kStatusError = -1;

struct InitResult {
    // Zero in a fresh record, which equals kStatusNothingToDo, so a path that ends without setting
    // it reports that.
    int32_t status;
    wchar_t statusMessage[32768];

    void SetError(std::wstring_view message) {
        CopyText(message, statusMessage);
        status = kStatusError;
    }
};

// 4 bytes of status and 32,768 units of 2 bytes.
static_assert(sizeof(InitResult) == 65540);
static_assert(offsetof(InitResult, status) == 0);
static_assert(offsetof(InitResult, statusMessage) == 4);
