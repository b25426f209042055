// The one way the app talks to its REST server: a fluent request builder. A caller sets the bearer
// token, adds body fields, query pairs or pictures, and awaits one of the five verbs with a path; the
// reply comes back parsed as a JSON object. Nothing is thrown once the request is built: every
// failure (no reply within 10 s of scaled time, a refused or broken exchange, a reply that is not a
// JSON object) gives the failure object {"statusCode": ""}. After each reply the builder clears its
// fields, pictures, queries and token. One builder per call site, one verb at a time; main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/tasks/Task.h"
#include "platform/net/Http.h"

namespace engine {
class Texture2D;
}

namespace KIVO {

class KivoApiRequest {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr int TIMEOUT_SECONDS = 10;

  // The base URL is kivoApiUrl of the URL list that NetworkManager holds; empty while it has none,
  // and a request with an empty base URL ends in the failure object at the time limit.
  KivoApiRequest();
  explicit KivoApiRequest(std::string url);

  // "Authorization" becomes "Bearer " + token; no header is sent before a SetToken.
  KivoApiRequest& SetToken(const std::string& token);
  // A string (or a list of strings) keeps the body a form; any other kind makes it one raw JSON
  // object of every field, in the order added.
  KivoApiRequest& AddField(const std::string& field, const std::string& value);
  KivoApiRequest& AddField(const std::string& field, const char* value);
  KivoApiRequest& AddField(const std::string& field, const std::vector<std::string>& values);
  KivoApiRequest& AddField(const std::string& field, bool value);
  KivoApiRequest& AddField(const std::string& field, int value);
  KivoApiRequest& AddField(const std::string& field, int64_t value);
  // Seven significant digits; a non-finite value is sent as null (and logged).
  KivoApiRequest& AddField(const std::string& field, float value);
  KivoApiRequest& AddField(const std::string& field, double value);
  // A JSON value, an array as a rule, sent as its JSON text.
  KivoApiRequest& AddField(const std::string& field, const Json& value);
  // Appended to the path as "/?key=value&..." with both parts percent-encoded.
  KivoApiRequest& AddQuery(const std::string& key, const std::string& value);
  // A PNG file part named id; a compressed picture is first copied into a readable one.
  KivoApiRequest& AddImage(std::string id, std::string imageName, std::shared_ptr<engine::Texture2D> texture,
                           bool isCompressed);

  engine::Task<Json> GetAsync(std::string path) { return Send(engine::net::HttpMethod::GET, std::move(path)); }
  engine::Task<Json> PostAsync(std::string path) { return Send(engine::net::HttpMethod::POST, std::move(path)); }
  engine::Task<Json> PutAsync(std::string path) { return Send(engine::net::HttpMethod::PUT, std::move(path)); }
  engine::Task<Json> DeleteAsync(std::string path) { return Send(engine::net::HttpMethod::DELETE, std::move(path)); }
  engine::Task<Json> PatchAsync(std::string path) { return Send(engine::net::HttpMethod::PATCH, std::move(path)); }
  // Some callers pass a failure callback as well; it is never called.
  template <class OnFailed>
  engine::Task<Json> GetAsync(std::string path, OnFailed&&) { return GetAsync(std::move(path)); }
  template <class OnFailed>
  engine::Task<Json> PostAsync(std::string path, OnFailed&&) { return PostAsync(std::move(path)); }
  template <class OnFailed>
  engine::Task<Json> PutAsync(std::string path, OnFailed&&) { return PutAsync(std::move(path)); }
  template <class OnFailed>
  engine::Task<Json> DeleteAsync(std::string path, OnFailed&&) { return DeleteAsync(std::move(path)); }
  template <class OnFailed>
  engine::Task<Json> PatchAsync(std::string path, OnFailed&&) { return PatchAsync(std::move(path)); }

  // The HTTP status of the last reply; 0 from the start of a request until a reply arrives.
  int StatusCode = 0;

  // {"statusCode": ""}: what every failure gives.
  static Json FailureObject();

  const std::string& Url() const { return url; }
  bool ShouldSendAsRawData() const { return shouldSendAsRawData; }

 private:
  struct Field {
    std::string name;
    std::string valueText;  // the JSON form, as the raw body writes it
    std::string formText;   // what a form field carries
  };
  struct Image {
    std::string id;
    std::string imageName;
    std::shared_ptr<engine::Texture2D> picture;
  };
  struct Exchange;

  KivoApiRequest& AddRawField(const std::string& field, std::string valueText);
  KivoApiRequest& AddNumberField(const std::string& field, double value, std::string text);
  engine::Task<Json> Send(engine::net::HttpMethod method, std::string path);
  engine::Task<engine::net::HttpResponse> RunExchange(engine::net::HttpMethod method, std::string path,
                                                      std::shared_ptr<Exchange> exchange);
  engine::net::HttpRequest BuildRequest(engine::net::HttpMethod method, const std::string& path) const;
  engine::net::HttpBody BuildBody() const;
  Json ReadReply(const engine::net::HttpResponse& response) const;
  void Clear();

  std::string url;
  std::string token;
  bool shouldSendAsRawData = false;
  std::vector<Field> fields;
  std::vector<std::pair<std::string, std::string>> queries;
  std::vector<Image> images;
};

}  // namespace KIVO
