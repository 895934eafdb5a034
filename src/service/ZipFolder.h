#pragma once

#include <string>
#include <vector>

namespace lv {

// Writes every regular file under `folder` (its subfolders too, symbolic links never
// followed nor stored) into a new ZIP archive at `zipPath`, stored uncompressed (movies
// and pictures are compressed already) under their paths relative to `folder`, "/"
// separated, in name order. Returns the relative paths written, or false with the
// reason in `error` (nothing is left at `zipPath` then). Archives and entries past
// 4 GiB are refused.
bool ZipFolder(const std::string& folder, const std::string& zipPath,
               std::vector<std::string>& names, std::string& error);

}  // namespace lv
