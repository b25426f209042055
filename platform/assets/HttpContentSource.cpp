/*
 * Fetches one file per call by joining the base URL and the escaped file path, sending one HTTP
 * request and writing the whole reply body to the destination. The reply handler stops at the
 * first failure with a message naming the file or the destination; otherwise it reports progress
 * once and then success.
 */
#include "platform/assets/HttpContentSource.h"

#include <fstream>

#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"

namespace engine {

namespace {

// Each path segment escaped on its own, so "/" keeps separating folders.
std::string EscapePath(const std::string& file) {
  std::string out;
  size_t start = 0;
  // The test is <= so that a path ending in "/" still yields its empty last segment and keeps the
  // slash: "a/" is split into "a" and "".
  while (start <= file.size()) {
    size_t slash = file.find('/', start);
    if (slash == std::string::npos) slash = file.size();
    if (!out.empty()) out += '/';
    out += net::EscapePathSegment(std::string_view(file).substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

}  // namespace

HttpContentSource::HttpContentSource(std::string baseUrl, double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

void HttpContentSource::Fetch(const std::string& file, const std::filesystem::path& destination, Progress progress,
                              Done done) {
  net::HttpRequest request;
  request.url = baseUrl_ + "/" + EscapePath(file);
  request.timeoutSeconds = timeoutSeconds_;
  // The handler outlives this call, so it owns copies of the path and the destination and takes
  // over both callbacks.
  net::HttpClient::Start(std::move(request), [file, destination, progress = std::move(progress),
                                              done = std::move(done)](net::HttpResponse reply) {
    if (reply.result != net::HttpResult::FINISHED)
      return done("Download of " + file + " failed: " + net::ToString(reply.result) + " " + reply.error);
    if (reply.status != 200) return done("Download of " + file + " failed with status " + std::to_string(reply.status));
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    out.write(reply.body.data(), static_cast<std::streamsize>(reply.body.size()));
    out.close();
    // Closing flushes the stream, so testing it afterwards also catches a write that fails only
    // then, as on a full disk.
    if (!out) return done("Cannot write " + destination.string());
    if (progress) progress(static_cast<int64_t>(reply.body.size()));
    done("");
  });
}

}  // namespace engine
