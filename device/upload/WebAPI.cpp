/*
 * Builds HTTP requests without sending them. The DELETE, POST and PUT forms differ in the method
 * they pass to CreateApiRequest, which fills in the body, headers and time limit, so a change
 * there reaches all three.
 */
#include "device/upload/WebAPI.h"

namespace KIVO {

engine::net::HttpRequest WebAPI::CreateApiRequest(const std::string& url, engine::net::HttpMethod method,
                                                  const std::string& body, const std::vector<std::string>& headers) {
  engine::net::HttpRequest request;
  request.method = method;
  request.url = url;
  // The Content-Type stays the one the header list gives.
  request.body = engine::net::Raw(body, "");
  // Testing i + 1 keeps the value index in range and needs no subtraction from an unsigned size,
  // so an empty list adds nothing. Five strings give two headers, from 0 and 1 and from 2 and 3;
  // the fifth is skipped.
  for (size_t i = 0; i + 1 < headers.size(); i += 2) request.headers.push_back({headers[i], headers[i + 1]});
  request.timeoutSeconds = TIMEOUT_SECONDS;
  return request;
}

engine::net::HttpRequest WebAPI::CreateApiDeleteRequest(const std::string& url, const std::string& body,
                                                        const std::vector<std::string>& headers) {
  return CreateApiRequest(url, engine::net::HttpMethod::DELETE, body, headers);
}
engine::net::HttpRequest WebAPI::CreateApiPostRequest(const std::string& url, const std::string& body,
                                                      const std::vector<std::string>& headers) {
  return CreateApiRequest(url, engine::net::HttpMethod::POST, body, headers);
}
engine::net::HttpRequest WebAPI::CreateApiPutRequest(const std::string& url, const std::string& body,
                                                     const std::vector<std::string>& headers) {
  return CreateApiRequest(url, engine::net::HttpMethod::PUT, body, headers);
}

}  // namespace KIVO
