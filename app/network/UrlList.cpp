#include "app/network/UrlList.h"

namespace KIVO {

void UrlList::UseServer(const std::string& baseUrl) {
  for (std::string* url : {&productKivoApiUrl, &devKivoApiUrl, &productCompileUrl, &devCompileUrl,
                           &productBlockEditorUrl, &devBlockEditorUrl, &productCeditorUrl, &devCeditorUrl,
                           &productProjectUrl, &devProjectUrl})
    *url = baseUrl;
}

void UrlList::Fields(engine::FieldVisitor& v) {
  v.Field("buildType", buildType);
  v.Field("productKivoApiUrl", productKivoApiUrl);
  v.Field("devKivoApiUrl", devKivoApiUrl);
  v.Field("productCompileUrl", productCompileUrl);
  v.Field("devCompileUrl", devCompileUrl);
  v.Field("productBlockEditorUrl", productBlockEditorUrl);
  v.Field("devBlockEditorUrl", devBlockEditorUrl);
  v.Field("productCeditorUrl", productCeditorUrl);
  v.Field("devCeditorUrl", devCeditorUrl);
  v.Field("productProjectUrl", productProjectUrl);
  v.Field("devProjectUrl", devProjectUrl);
}

}  // namespace KIVO
