/*
 * Redirects a whole URL list to one server and names its fields for serialization. UseServer gives
 * the product and dev addresses the same values and leaves buildType alone.
 */
#include "app/network/UrlList.h"

namespace KIVO {

void UrlList::UseServer(const std::string& baseUrl) {
  // The empty test comes first because back() on an empty string is undefined. Both "abc" and
  // "abc/" become "abc/"; an empty base stays empty and blanks the addresses.
  std::string withSlash = baseUrl.empty() || baseUrl.back() == '/' ? baseUrl : baseUrl + "/";
  // The API addresses carry no closing slash, unlike the others: "abc/" gives "abc".
  std::string api = withSlash.empty() ? withSlash : withSlash.substr(0, withSlash.size() - 1);
  productKivoApiUrl = devKivoApiUrl = api;
  for (std::string* url : {&productCompileUrl, &devCompileUrl, &productBlockEditorUrl, &devBlockEditorUrl,
                           &productCeditorUrl, &devCeditorUrl, &productProjectUrl, &devProjectUrl})
    *url = withSlash;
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
