// What the three requests share, on top of DecryptoInterface::SendTelemetryRequest.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "frame/decrypto_interface.h"

// Sends `body` as compact JSON with its members in byte order, and logs one line: "Done." or why not.
bool SendJsonRequest(DecryptoInterface& engine, const nlohmann::json& body, RequestType type, std::string* reply);

void LogRequestFailure(const char* reason) noexcept;

// libcurl's write callback; `sink` is a std::string. No exception may pass through libcurl, so without a sink or
// without memory it returns 0, which fails the transfer.
size_t AppendToString(const char* data, size_t size, size_t count, void* sink) noexcept;
