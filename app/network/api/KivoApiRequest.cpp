/*
 * Gathers the parts of a request in a builder, exchanges them over HttpClient and turns the
 * outcome into a JSON object. A field is stored in two spellings, JSON and form, because only
 * BuildBody, which sees all of them, can settle the body's format. Send races RunExchange against
 * a delay in scaled time; RunExchange reads the builder one frame after the call at the earliest,
 * so the builder must live until the awaited verb returns. The two share an Exchange record,
 * through which a timed-out Send tells the task to leave the builder alone.
 */
#include "app/network/api/KivoApiRequest.h"

#include <cmath>

#include <fmt/format.h>

#include "app/network/AppConfig.h"
#include "app/network/NetworkManager.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Combinators.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/text/JsonDepth.h"
#include "platform/device/image/Texture2D.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {
namespace {

using engine::net::HttpMethod;
using engine::net::HttpResponse;
using engine::net::HttpResult;
using Json = KivoApiRequest::Json;

// A JSON string literal; ill-formed UTF-8 is replaced rather than thrown on.
std::string JsonString(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Quoted, the list a, b becomes ["a", "b"], a valid JSON array; unquoted it becomes [a, b], the
// form spelling. An empty list gives [] either way.
std::string JoinList(const std::vector<std::string>& values, bool quoted) {
  std::string text = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += quoted ? JsonString(values[i]) : values[i];
  }
  return text + "]";
}

}  // namespace

// Shared with the exchange task, which may outlive the builder after the time limit.
struct KivoApiRequest::Exchange {
  // Set by Send at the time limit. RunExchange tests it after its waits for a frame and for the
  // configuration, before it goes on.
  bool abandoned = false;
  // True once id has been handed out, which tells Send whether there is a transfer to abort.
  bool started = false;
  // Filled in by HttpClient::Send through a pointer, so this record must stay at one address while
  // the exchange runs.
  engine::net::RequestId id = 0;
};

// The URL is copied here, so a later change to the URL list does not reach a builder that already
// exists.
KivoApiRequest::KivoApiRequest() {
  if (NetworkManager::HasInstance() && NetworkManager::Instance()->Urls)
    url = NetworkManager::Instance()->Urls->kivoApiUrl();
}

KivoApiRequest::KivoApiRequest(std::string url) : url(std::move(url)) {}

Json KivoApiRequest::FailureObject() { return Json{{"statusCode", ""}}; }

KivoApiRequest& KivoApiRequest::SetToken(const std::string& token) {
  if (!token.empty()) engine::Log::RegisterSecret(token);
  this->token = "Bearer " + token;
  return *this;
}

// A string leaves the raw flag alone. The text say "hi" is stored as "say \"hi\"" with its outer
// quotes for a raw body and unchanged for a form. Adding a name twice stores two entries; nothing
// is replaced.
KivoApiRequest& KivoApiRequest::AddField(const std::string& field, const std::string& value) {
  fields.push_back({field, JsonString(value), value});
  return *this;
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and ranks above the one to std::string. Null counts as an empty string.
KivoApiRequest& KivoApiRequest::AddField(const std::string& field, const char* value) {
  return AddField(field, std::string(value ? value : ""));
}

KivoApiRequest& KivoApiRequest::AddField(const std::string& field, const std::vector<std::string>& values) {
  fields.push_back({field, JoinList(values, true), JoinList(values, false)});
  return *this;
}

KivoApiRequest& KivoApiRequest::AddField(const std::string& field, bool value) {
  return AddRawField(field, value ? "true" : "false");
}

KivoApiRequest& KivoApiRequest::AddField(const std::string& field, int value) {
  return AddRawField(field, std::to_string(value));
}

KivoApiRequest& KivoApiRequest::AddField(const std::string& field, int64_t value) {
  return AddRawField(field, std::to_string(value));
}

// Formatted as a float before it is widened: 0.1f gives 0.1, where the double's own text would
// show 0.10000000149011612.
KivoApiRequest& KivoApiRequest::AddField(const std::string& field, float value) {
  return AddNumberField(field, value, fmt::format("{:.7g}", value));
}

KivoApiRequest& KivoApiRequest::AddField(const std::string& field, double value) {
  return AddNumberField(field, value, Json(value).dump());
}

// A raw body must stay valid JSON, which has no NaN or infinity.
KivoApiRequest& KivoApiRequest::AddNumberField(const std::string& field, double value, std::string text) {
  if (std::isfinite(value)) return AddRawField(field, std::move(text));
  engine::Log::Warning("The field \"" + field + "\" is not a finite number; it is sent as null.");
  return AddRawField(field, "null");
}

KivoApiRequest& KivoApiRequest::AddField(const std::string& field, const Json& value) {
  return AddRawField(field, value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// One such field switches the whole body to raw JSON, and the flag holds until Clear. The copy has
// to be made before valueText is moved from.
KivoApiRequest& KivoApiRequest::AddRawField(const std::string& field, std::string valueText) {
  std::string formText = valueText;
  fields.push_back({field, std::move(valueText), std::move(formText)});
  shouldSendAsRawData = true;
  return *this;
}

KivoApiRequest& KivoApiRequest::AddQuery(const std::string& key, const std::string& value) {
  queries.emplace_back(key, value);
  return *this;
}

// A null picture is kept and later goes out as an empty part, so the server still sees its name.
KivoApiRequest& KivoApiRequest::AddImage(std::string id, std::string imageName,
                                         std::shared_ptr<engine::Texture2D> texture, bool isCompressed) {
  if (texture && isCompressed) texture = engine::Texture2D::ReadableCopy(*texture);
  images.push_back({std::move(id), std::move(imageName), std::move(texture)});
  return *this;
}

engine::Task<Json> KivoApiRequest::Send(HttpMethod method, std::string path) {
  if (!queries.empty()) {
    // With the pairs k=v and n=2, "/x" becomes "/x/?k=v&n=2".
    path += "/?";
    for (size_t i = 0; i < queries.size(); ++i) {
      if (i > 0) path += "&";
      path += engine::net::EscapeQueryComponent(queries[i].first) + "=" +
              engine::net::EscapeQueryComponent(queries[i].second);
    }
  }
  StatusCode = 0;
  auto exchange = std::make_shared<Exchange>();
  engine::Task<HttpResponse> work = RunExchange(method, std::move(path), exchange);
  // The limit counts from the call, so the wait for a base URL is inside it.
  engine::CancellationTokenSource timer;
  std::vector<engine::Task<>> race{work, engine::Delay(TIMEOUT_SECONDS * 1000.0, engine::DelayType::DELTA_TIME,
                                                       engine::Timing::UPDATE, timer.Token())};
  int winner = co_await engine::WhenAny(std::move(race));
  // Needed when the exchange wins, as the delay would otherwise run on to its end.
  timer.Cancel();
  if (winner == 1) {
    // Set before the abort, so the task finds it whenever it resumes.
    exchange->abandoned = true;
    if (exchange->started) {
      // Aborted, so a late reply can touch neither StatusCode nor a builder that is being reused.
      engine::net::HttpClient::Abort(exchange->id);
      engine::Log::Error("Request Timed Out! No reply within " + std::to_string(TIMEOUT_SECONDS) +
                         " s; the request was aborted.");
    } else {
      engine::Log::Error("Request not sent: no base URL within " + std::to_string(TIMEOUT_SECONDS) +
                         " s (is the URL list loaded?).");
    }
    co_return FailureObject();
  }
  HttpResponse response = work.Result();
  StatusCode = response.status;
  // Only a reply clears the builder; after a failure without one its fields stay for a retry.
  if (response.result == HttpResult::FINISHED) Clear();
  // ReadReply works from the response alone, so the Clear before it loses nothing.
  co_return ReadReply(response);
}

// Builds and sends the request, and gives an empty response if Send has given up meanwhile. The
// builder's members are last read in BuildRequest, before the wait for the configuration.
engine::Task<HttpResponse> KivoApiRequest::RunExchange(HttpMethod method, std::string path,
                                                       std::shared_ptr<Exchange> exchange) {
  // Tested once per frame from the next one on; after the time limit the builder may be gone.
  do {
    co_await engine::NextFrame();
    // Must come before the loop condition, which reads url, a member of a builder that may no
    // longer exist.
    if (exchange->abandoned) co_return HttpResponse{};
  } while (url.empty());
  engine::net::HttpRequest request = BuildRequest(method, path);
  std::shared_ptr<const AppConfig> config = AppConfig::Current();
  if (config->botControl.empty()) {
    engine::Task<std::shared_ptr<const AppConfig>> load = AppConfig::LoadAsync();
    config = co_await load;
    if (exchange->abandoned) co_return HttpResponse{};
  }
  if (config->botControl.empty())
    engine::Log::Error("The app configuration has no \"bot-control\" value; the server may refuse the request.");
  else
    request.headers.push_back({"bot-control", config->botControl});
  engine::Task<HttpResponse> send = engine::net::HttpClient::Send(std::move(request), &exchange->id);
  // Set only after Send has been given the id's address, so the time limit does not abort an id
  // that was not yet assigned.
  exchange->started = true;
  HttpResponse response = co_await send;
  co_return response;
}

// The base URL and the path are joined as they are, so the path has to bring its own leading "/".
engine::net::HttpRequest KivoApiRequest::BuildRequest(HttpMethod method, const std::string& path) const {
  engine::net::HttpRequest request;
  request.method = method;
  request.url = url + path;
  if (!token.empty()) request.headers.push_back({"Authorization", token});
  // Set for any kind of body, or none; the tests expect a form's own type on the wire instead.
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = BuildBody();
  // No limit of the client's own: the limit counts scaled frame time (Send), and the client's stall
  // limit still ends a dead connection.
  return request;
}

// Pictures need a multipart form, so with pictures every field goes as a form field.
engine::net::HttpBody KivoApiRequest::BuildBody() const {
  if (fields.empty() && images.empty()) return std::monostate{};
  // For a="x" and b=3 this writes {"a":"x","b":3}, in the order added.
  if (shouldSendAsRawData && images.empty()) {
    std::string body = "{";
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) body += ",";
      body += JsonString(fields[i].name) + ":" + fields[i].valueText;
    }
    return engine::net::Raw(body + "}", "application/json");
  }
  engine::net::Form form;
  for (const Field& field : fields) form.fields.emplace_back(field.name, field.formText);
  for (const Image& image : images) {
    std::vector<uint8_t> png;
    if (image.picture) png = image.picture->EncodeToPNG();
    if (png.empty()) engine::Log::Error("The picture \"" + image.imageName + "\" could not be encoded as PNG; its part is empty.");
    form.files.push_back({image.id, image.imageName, std::string(png.begin(), png.end()), "image/png"});
  }
  return form;
}

// The text is parsed as sent: escapes such as \" and \u00e9 keep their meaning.
Json KivoApiRequest::ReadReply(const HttpResponse& response) const {
  switch (response.result) {
    case HttpResult::FINISHED: {
      // An error status is only logged: its body is still parsed and returned, and the caller can
      // tell from StatusCode.
      if (!response.IsSuccessStatus())
        engine::Log::Warning(fmt::format(
            "Request finished Successfully, but the server sent an error. Status Code: {0}-{1} Message: {2}",
            response.status, response.reason, response.text));
      // Broken or too deeply nested text comes back as a discarded value instead of an exception.
      // Valid JSON that is an array or a plain value is refused as well.
      Json reply = engine::ParseJson<Json>(response.text, false);
      if (reply.is_discarded() || !reply.is_object()) {
        engine::Log::Error("The server's reply is not a JSON object (status " + std::to_string(response.status) + ").");
        return FailureObject();
      }
      return reply;
    }
    case HttpResult::ERROR:
      engine::Log::Error("Request Finished with Error! " + response.error + "\nNo Exception");
      return FailureObject();
    case HttpResult::ABORTED:
      engine::Log::Warning("Request Aborted!");
      return FailureObject();
    case HttpResult::CONNECTION_TIMEOUT:
      engine::Log::Error("Connection Timed Out!");
      return FailureObject();
    case HttpResult::PROCESSING_TIMEOUT:
      engine::Log::Error("Processing the request Timed Out!");
      return FailureObject();
    case HttpResult::OTHER:
      break;
  }
  engine::Log::Error("Default error!");
  return FailureObject();
}

// Leaves url and StatusCode, so the builder can be used again and the last status read.
void KivoApiRequest::Clear() {
  fields.clear();
  images.clear();
  queries.clear();
  shouldSendAsRawData = false;
  token.clear();
}

}  // namespace KIVO
