// The URL list: the data asset at "Global/asset_urlList" with the base URLs of the app's web services
// in a product set and a development set, and the switch between them. Read-only at run time.
#pragma once

#include <string>

#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"

namespace KIVO {

enum class BUILD_TYPE { PRODUCT = 0, DEV = 1 };

class UrlList : public engine::Serializable {
 public:
  BUILD_TYPE buildType = BUILD_TYPE::DEV;
  std::string productKivoApiUrl, devKivoApiUrl;
  std::string productCompileUrl, devCompileUrl;
  std::string productBlockEditorUrl, devBlockEditorUrl;
  std::string productCeditorUrl, devCeditorUrl;
  std::string productProjectUrl, devProjectUrl;

  // Each gives the product value only for PRODUCT; any other build type counts as development.
  const std::string& kivoApiUrl() const { return Pick(productKivoApiUrl, devKivoApiUrl); }
  const std::string& compileUrl() const { return Pick(productCompileUrl, devCompileUrl); }
  const std::string& blockEditorUrl() const { return Pick(productBlockEditorUrl, devBlockEditorUrl); }
  const std::string& ceditorUrl() const { return Pick(productCeditorUrl, devCeditorUrl); }
  const std::string& projectUrl() const { return Pick(productProjectUrl, devProjectUrl); }

  // Points every base of both sets at one server (the shell's --server): the REST base without a
  // final "/", since its paths start with one, the web bases with it.
  void UseServer(const std::string& baseUrl);

  void Fields(engine::FieldVisitor& v) override;

 private:
  const std::string& Pick(const std::string& product, const std::string& dev) const {
    return buildType == BUILD_TYPE::PRODUCT ? product : dev;
  }
};

// The app status: the data asset at "Data/Global/asset_appStatus". False retires this version of the
// app: the app-start page asks the user to update.
class AppStatus : public engine::Serializable {
 public:
  bool isActivated = true;
  bool IsActivated() const { return isActivated; }
  void Fields(engine::FieldVisitor& v) override { v.Field("isActivated", isActivated); }
};

}  // namespace KIVO
