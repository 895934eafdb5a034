#pragma once

#include <string>

namespace lv {

// One conversion job's private temporary folder (a fresh, uniquely named folder in the
// system temporary folder, readable by its owner only). The analysis writes exported
// pictures and sounds into it, the composer reads them, and the folder goes with
// everything in it when the job ends, however it ends.
//
// The folder is a live temporary folder while it exists: a program that ends at once,
// without unwinding its jobs (a second Ctrl-C), removes it by RemoveLiveTempPaths.
class JobTempFolder {
public:
    JobTempFolder();  // throws std::runtime_error naming the folder when it cannot be made
    ~JobTempFolder();
    JobTempFolder(const JobTempFolder&) = delete;
    JobTempFolder& operator=(const JobTempFolder&) = delete;

    const std::string& path() const { return path_; }
    // A new path in the folder, "<prefix>NNNN<suffix>", never handed out before.
    std::string NewFileName(const std::string& prefix, const std::string& suffix);

private:
    std::string path_;
    int next_ = 1;
};

}  // namespace lv
