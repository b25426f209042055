/*
 * Downloads a generated sketch as text over HTTP and asks the compile service to delete one. Fetch
 * and Release are coroutines that log their failures; Fetch also hands its caller an empty
 * optional, while Release gives nothing back. The two work on different addresses: UrlOf builds
 * the download one from a constant base, and Release takes its own from the URL list that
 * NetworkManager holds, so that list must be loaded before Release is called.
 */
#include "device/upload/CompiledSketch.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Constants.h"
#include "app/network/NetworkManager.h"
#include "device/upload/WebAPI.h"
#include "platform/core/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO::CompiledSketch {

std::string UrlOf(std::string_view fileName) {
  return engine::net::JoinUrl(Path::CompiledFileDownloadUrl(), "arduino/" + engine::net::EscapePathSegment(fileName));
}

// url is taken by value, so the coroutine owns its copy across the suspension.
engine::Task<std::optional<std::string>> Fetch(std::string url, double timeoutSeconds) {
  engine::net::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  engine::net::HttpResponse response = co_await engine::net::HttpClient::Send(std::move(request));
  // A finished exchange can still carry an error status such as 404, so both tests must pass
  // before the body counts as the sketch.
  if (response.result == engine::net::HttpResult::FINISHED && response.IsSuccessStatus()) co_return response.body;
  engine::Log::Error("The sketch was not fetched: " + url + " (" + engine::net::ToString(response.result) +
                     ", status " + std::to_string(response.status) +
                     (response.error.empty() ? "" : ", " + response.error) + ")");
  co_return std::nullopt;
}

engine::Task<> Release(std::string fileName) {
  NetworkManager* network = NetworkManager::Instance();
  if (!network->Urls) {
    engine::Log::Error("The sketch was not released: the URL list is not loaded");
    co_return;
  }
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["mainFile"] = fileName;
  const std::string url = engine::net::JoinUrl(network->Urls->compileUrl(), "arduino");
  const std::vector<std::string> headers = {"Accept", "application/json", "Content-Type", "application/json"};
  engine::Task<engine::net::HttpResponse> sending =
      engine::net::HttpClient::Send(WebAPI::CreateApiDeleteRequest(url, body.dump(), headers));
  engine::net::HttpResponse response = co_await sending;
  if (response.result != engine::net::HttpResult::FINISHED || !response.IsSuccessStatus())
    engine::Log::Error("The sketch release failed: DELETE " + url + " (" + engine::net::ToString(response.result) +
                       ", status " + std::to_string(response.status) + ")");
}

}  // namespace KIVO::CompiledSketch
