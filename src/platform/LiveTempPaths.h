#pragma once

#include <string>

namespace lv {

// The temporary folders this process has made and not yet removed, so that a program
// that ends at once, without unwinding its work (a second Ctrl-C), can still remove them.
// Whoever makes such a folder adds it right after making it and drops it right after
// removing it; each call may come from any thread.
void AddLiveTempFolder(const std::string& path);
void DropLiveTempFolder(const std::string& path);

// Removes every live temporary folder with everything in it.
void RemoveLiveTempFolders();

}  // namespace lv
