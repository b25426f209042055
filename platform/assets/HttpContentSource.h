// Remote asset files from the content server: GET <baseUrl>/<file> through the engine's HTTP client.
// The reply body goes to the destination the store gives (a temporary name it renames once the
// whole label has arrived). Progress is reported when a file has arrived.
#pragma once

#include <string>

#include "platform/assets/ContentSource.h"

namespace engine {

class HttpContentSource : public ContentSource {
 public:
  explicit HttpContentSource(std::string baseUrl, double timeoutSeconds = 60);

  void Fetch(const std::string& file, const std::filesystem::path& destination, Progress progress,
             Done done) override;

 private:
  std::string baseUrl_;
  double timeoutSeconds_;
};

}  // namespace engine
