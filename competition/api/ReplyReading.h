// Reading competition replies: integers are the number with its fraction dropped; a missing member or
// one of another kind throws, which ends the calling operation with an error.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Voltiad::Api {

using Json = nlohmann::ordered_json;

int IntOf(const Json& value);
int IntAt(const Json& object, const char* member);
float FloatAt(const Json& object, const char* member);
bool BoolAt(const Json& object, const char* member);
std::string StringAt(const Json& object, const char* member);
// Logs "message" as an error for the refusal codes the list loaders report (401011, 404018).
void LogListRefusal(const Json& reply);
// The reply of a status counted as success (200, 304).
inline bool IsOk(int status) { return status == 200 || status == 304; }

}  // namespace Voltiad::Api
