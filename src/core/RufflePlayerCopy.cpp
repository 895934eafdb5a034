/*
 * Places a copy of the installed Ruffle package in the output folder's player subfolder.
 * PlaceRufflePlayer first lists the package's files with their sizes. Under a process-wide mutex,
 * it skips the copy when the target already matches: every file is there as a regular file of the
 * listed size, and package.json has the same bytes. Otherwise it copies everything into a fresh
 * mkdtemp folder beside the target and moves that folder into place with SwapIntoPlace. Each
 * failure path removes the temporary folder and reports an error naming the deck.
 */
#include "core/RufflePlayerCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "core/PlayerPage.h"
#include "platform/DataDirectory.h"
#include "platform/Report.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

// Conversions of one process place the copy one at a time; other processes are met by
// the swap and the check after it.
std::mutex& PlaceMutex() {
    // A function-local static, built on first use and shared by every call in the process.
    static std::mutex mutex;
    return mutex;
}

struct PackageFile {
    std::string relative;
    uintmax_t size = 0;
};

// Collects files and skips folders, with each path relative to `folder`. An error from the
// iteration, the type check, relative or file_size ends the loop and makes the result false. An
// empty package also fails, so HoldsPackage is never given an empty list.
bool ListPackage(const std::string& folder, std::vector<PackageFile>& files) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        files.push_back({fs::relative(it->path(), folder, ec).string(), it->file_size(ec)});
    }
    return !ec && !files.empty();
}

std::string ReadSmallFile(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buffer[4096];
    size_t n;
    // Stops once 1 MiB (1u << 20 bytes) is collected. The limit is checked before each append, so
    // up to one 4096-byte buffer more can be kept. A file that cannot be opened gives an empty
    // string.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() < (1u << 20))
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// Whether `target` is a real folder (not a link) holding the package's version whole.
bool HoldsPackage(const std::string& target, const std::string& packageFolder,
                  const std::vector<PackageFile>& files) {
    struct stat st;
    // lstat, not stat, so a symbolic link standing at the target, or in place of any listed file,
    // counts as not holding the package.
    if (::lstat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    for (const PackageFile& file : files) {
        struct stat fileStat;
        const std::string path = target + "/" + file.relative;
        if (::lstat(path.c_str(), &fileStat) != 0 || !S_ISREG(fileStat.st_mode) ||
            static_cast<uintmax_t>(fileStat.st_size) != file.size)
            return false;
    }
    const std::string manifest = ReadSmallFile(packageFolder + "/package.json");
    // An unreadable or empty package manifest makes this false, so matching sizes alone never
    // count as a match.
    return !manifest.empty() && ReadSmallFile(target + "/package.json") == manifest;
}

// Removes `path` whatever it is; a folder's links are removed, never followed.
void RemoveEntry(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::string MakeTempFolder(const std::string& outputFolder, const char* prefix) {
    // mkdtemp replaces the six X's with a unique suffix and creates the folder. chmod then sets
    // 0755, and its result is not checked. The leading dot of both prefixes keeps the folder
    // hidden. On failure this returns "" with errno from mkdtemp.
    std::string templ = outputFolder + "/" + prefix + "XXXXXX";
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        return "";
    ::chmod(buffer.data(), 0755);
    return buffer.data();
}

bool CopyPackage(const std::string& packageFolder, const std::vector<PackageFile>& files,
                 const std::string& into, std::string& why) {
    for (const PackageFile& file : files) {
        std::error_code ec;
        const fs::path target = fs::path(into) / file.relative;
        // Parent folders are created per file, so nested package paths copy without the folders
        // being listed.
        fs::create_directories(target.parent_path(), ec);
        if (!ec)
            fs::copy_file(fs::path(packageFolder) / file.relative, target,
                          fs::copy_options::overwrite_existing, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
    }
    return true;
}

// Puts the finished copy at `target`: a rename when nothing is there, else an atomic
// exchange with what is there, which then goes. Returns false with errno set.
bool SwapIntoPlace(const std::string& copy, const std::string& target,
                   const std::string& outputFolder) {
    if (::rename(copy.c_str(), target.c_str()) == 0)
        return true;  // nothing there, or an empty folder
    // Only errors that mean something occupies the target go on to the exchange. Any other error
    // returns with rename's errno.
    if (errno != EEXIST && errno != ENOTEMPTY && errno != ENOTDIR && errno != EISDIR)
        return false;
    // RENAME_EXCHANGE swaps the two names atomically, so a reader sees either the old entry or the
    // complete new copy.
    if (::renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        RemoveEntry(copy);  // now the old entry
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the exchange: move the old entry aside first.
    std::string aside = MakeTempFolder(outputFolder, ".ruffle-old.");
    if (aside.empty())
        return false;
    const std::string old = aside + "/old";
    // In this fallback the target is briefly missing between the two renames. If the second rename
    // fails, the old entry inside `aside` is removed along with it. errno is saved across the
    // cleanup so the caller reports the rename's error.
    if (::rename(target.c_str(), old.c_str()) != 0 || ::rename(copy.c_str(), target.c_str()) != 0) {
        int saved = errno;
        RemoveEntry(aside);
        errno = saved;
        return false;
    }
    RemoveEntry(aside);
    return true;
}

}  // namespace

std::string RufflePackageFolder() {
    const std::string data = ProgramDataDirectory();
    // Returns "" rather than "/ruffle" when no data directory is known.
    return data.empty() ? "" : data + "/ruffle";
}

bool PlaceRufflePlayer(const std::string& packageFolder, const std::string& outputFolder,
                       const std::string& deckPath) {
    std::vector<PackageFile> files;
    // The package must list at least one file and have ruffle.js at its top level. With an empty
    // packageFolder, the message leaves out the " in " part.
    if (packageFolder.empty() || !ListPackage(packageFolder, files) ||
        !fs::exists(packageFolder + "/ruffle.js")) {
        ReportError("The Ruffle player that Lumivane installs was not found" +
                    (packageFolder.empty() ? std::string() : " in " + packageFolder) +
                    ", so no player page was written for " + deckPath + ".");
        return false;
    }
    const std::string target = outputFolder + "/" + kRuffleFolderName;
    // Taken before the check, so the check, copy and swap run as one step within this process and
    // two conversions never both copy.
    std::lock_guard<std::mutex> lock(PlaceMutex());
    if (HoldsPackage(target, packageFolder, files))
        return true;

    auto fail = [&](const std::string& why) {
        ReportError("Cannot copy the Ruffle player into " + target + ": " + why +
                    "; no player page was written for " + deckPath + ".");
        return false;
    };
    const std::string copy = MakeTempFolder(outputFolder, ".ruffle.");
    if (copy.empty())
        return fail(std::strerror(errno));
    std::string why;
    if (!CopyPackage(packageFolder, files, copy, why)) {
        RemoveEntry(copy);
        return fail(why);
    }
    if (!SwapIntoPlace(copy, target, outputFolder)) {
        // errno is saved first because the removal and the second check can change it.
        int saved = errno;
        RemoveEntry(copy);
        // Another process may have placed the same version meanwhile.
        if (HoldsPackage(target, packageFolder, files))
            return true;
        return fail(std::strerror(saved));
    }
    return true;
}

}  // namespace lv
