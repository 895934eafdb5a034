#pragma once

#include <string>

namespace lv {

// The temporary folders and files this process has made and not yet removed or renamed,
// so that a program that ends at once, without unwinding its work (a second Ctrl-C), can
// still remove them. Whoever makes such a folder adds it right after making it and drops
// it right after removing it; the temporary files of TempFile.h are added when made, and
// dropped by their maker once removed or renamed into place. Each call may come from any
// thread.
void AddLiveTempPath(const std::string& path);
void DropLiveTempPath(const std::string& path);

// Removes every live temporary folder with everything in it, and every live file.
void RemoveLiveTempPaths();

}  // namespace lv
