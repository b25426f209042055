// Confining outside names to a folder: a file name from a catalogue, a request, a storage path or a
// template must never reach a file outside the folder it is joined to. Every caller that joins such a
// name checks it here and keeps only its own extra rules (one plain name, reserved endings).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Whether relative is a path of plain names below a folder: names joined by "/", none of them empty,
// "." or "..", and no NUL. So it is never absolute, never climbs, and never names the folder itself.
bool StaysInside(std::string_view relative);

// folder / relative, or none when relative does not stay inside.
std::optional<std::filesystem::path> JoinInside(const std::filesystem::path& folder, std::string_view relative);

// Whether the folder, or anything that already exists of relative below it, is a symbolic link: the
// learner's data folder keeps its files in itself, so a link there is refused rather than followed.
bool PassesALink(const std::filesystem::path& folder, std::string_view relative = {});

}  // namespace engine
