// The small request builder of the compile-service release: a raw UTF-8 body, headers given as
// name, value pairs applied in order, and a 10 s limit. The web-editor screens release a compiled
// Arduino file through the DELETE form too.
#pragma once

#include <string>
#include <vector>

#include "platform/net/Http.h"

namespace KIVO {

class WebAPI {
 public:
  static constexpr double TIMEOUT_SECONDS = 10;

  // headers reads name, value, name, value; an unpaired last name is dropped.
  static engine::net::HttpRequest CreateApiRequest(const std::string& url, engine::net::HttpMethod method,
                                                   const std::string& body, const std::vector<std::string>& headers);
  static engine::net::HttpRequest CreateApiDeleteRequest(const std::string& url, const std::string& body,
                                                         const std::vector<std::string>& headers);
  static engine::net::HttpRequest CreateApiPostRequest(const std::string& url, const std::string& body,
                                                       const std::vector<std::string>& headers);
  static engine::net::HttpRequest CreateApiPutRequest(const std::string& url, const std::string& body,
                                                      const std::vector<std::string>& headers);
};

}  // namespace KIVO
