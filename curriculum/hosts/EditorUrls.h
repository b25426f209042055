// The editor URLs of the curriculum's web-editor hosts. The base is a setting that may end in "/"; it
// is joined to "/?…" with one "/". Every query value is percent-encoded, so that an id or a toolbox
// holding "&", "#", "=" or a space cannot add or change parameters.
#pragma once

#include <string>
#include <string_view>

namespace Curriculum::EditorUrls {

// "ko" when the localisation's current language is "Korean", else "en".
std::string BlockEditorLanguage();

std::string BlockCodingUrl(std::string_view base, std::string_view projectId, std::string_view userId,
                           std::string_view toolbox);
std::string CodingTabUrl(std::string_view base, std::string_view projectId, std::string_view ownerId,
                         std::string_view currentUser);
// lang is the localisation's current language code ("en-US").
std::string ArduinoEditorUrl(std::string_view base, std::string_view projectId, std::string_view userId);

}  // namespace Curriculum::EditorUrls
