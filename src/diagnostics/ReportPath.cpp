/*
 * Decides where a crash report file goes. ReportFileFor derives the report name from the
 * executable path. ChooseReportPath first tries that file beside the executable, checking access
 * with CanWriteReport. If that fails, it falls back to the per-user folder from StateFolderFor,
 * creates it with MakeFolders, and checks access again there.
 */
#include "diagnostics/ReportPath.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace lv::diagnostics {
namespace {

// Example: "/a/b" gives "/a", "/b" gives "/", and a bare name gives ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CanWriteReport(const std::string& folder, const std::string& report) {
    // An existing report must itself be writable; otherwise the folder needs write and search
    // permission so the file can be created.
    if (access(report.c_str(), F_OK) == 0)
        return access(report.c_str(), W_OK) == 0;
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

// mkdir -p with private new folders; true when the folder exists afterwards.
bool MakeFolders(const std::string& folder) {
    struct stat st;
    // An existing non-folder at this path makes the whole call fail rather than being replaced.
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) {
        return false;
    }
    // EEXIST covers a folder created by someone else between the stat and the mkdir. New folders
    // get mode 0700, less the umask.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string ReportFileFor(const std::string& executablePath) {
    std::string name = NameOf(executablePath);
    // stem is the folder part, including its trailing slash.
    std::string stem = executablePath.substr(0, executablePath.size() - name.size());
    size_t dot = name.rfind('.');
    // Example: for "app.exe", dot is 3 and 7 - 3 - 1 = 3, giving "app.RPT". "app.so" has only 2
    // extension characters and becomes "app.so.RPT", while ".bashrc" has dot 0 and becomes
    // ".bashrc.RPT".
    if (dot != std::string::npos && dot > 0 && name.size() - dot - 1 >= 3) {
        return stem + name.substr(0, dot + 1) + "RPT";
    }
    return executablePath + ".RPT";
}

std::string StateFolderFor(const char* xdgStateHome, const char* home) {
    if (xdgStateHome && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/Lumivane";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/Lumivane";
    return "";
}

std::string ChooseReportPath(const std::string& executablePath, const char* xdgStateHome,
                             const char* home) {
    std::string besideProgram = ReportFileFor(executablePath);
    if (CanWriteReport(FolderOf(executablePath), besideProgram))
        return besideProgram;
    std::string folder = StateFolderFor(xdgStateHome, home);
    if (folder.empty() || !MakeFolders(folder))
        return "";
    // Only the file name of the beside-program path is reused in the fallback folder.
    std::string report = folder + "/" + NameOf(besideProgram);
    return CanWriteReport(folder, report) ? report : "";
}

}  // namespace lv::diagnostics
