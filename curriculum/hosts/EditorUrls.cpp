/*
 * Builds the query strings that tell the web editors which project, user and language to open.
 * Each public function encodes its variable values with Q and hands the finished query to Join,
 * which attaches it to the base.
 */
#include "curriculum/hosts/EditorUrls.h"

#include "platform/device/i18n/Localization.h"
#include "platform/net/UrlEncoding.h"

namespace Curriculum::EditorUrls {
namespace {

std::string Join(std::string_view base, std::string_view query) { return engine::net::JoinUrl(base, "?" + std::string(query)); }

// For example, the toolbox "led&pin=13" becomes "led%26pin%3D13" and stays a single value.
std::string Q(std::string_view value) { return engine::net::EscapeQueryComponent(value); }

}  // namespace

std::string BlockEditorLanguage() { return engine::Localization::currentLanguage() == "Korean" ? "ko" : "en"; }

std::string BlockCodingUrl(std::string_view base, std::string_view projectId, std::string_view userId,
                           std::string_view toolbox) {
  // The learner owns the page's document, so the same id fills both ownerId and currentUser.
  return Join(base, "lang=" + Q(BlockEditorLanguage()) + "&id=" + Q(projectId) + "&ownerId=" + Q(userId) +
                        "&currentUser=" + Q(userId) + "&isLearn=True&isCurriculum=True&toolbox=" + Q(toolbox));
}

std::string CodingTabUrl(std::string_view base, std::string_view projectId, std::string_view ownerId,
                         std::string_view currentUser) {
  return Join(base, "lang=" + Q(BlockEditorLanguage()) + "&id=" + Q(projectId) + "&ownerId=" + Q(ownerId) +
                        "&currentUser=" + Q(currentUser) + "&isKivo=True");
}

std::string ArduinoEditorUrl(std::string_view base, std::string_view projectId, std::string_view userId) {
  // This editor takes the language code itself, such as "en-US", not the "ko" or "en" of
  // BlockEditorLanguage.
  return Join(base, "projectId=" + Q(projectId) + "&userId=" + Q(userId) + "&lang=" +
                        Q(engine::Localization::currentLanguageCode()));
}

}  // namespace Curriculum::EditorUrls
