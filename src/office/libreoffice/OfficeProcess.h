#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lv::office {

// One soffice.bin process with its own private folder (user profile and log) and its
// own pipe name. A keeper thread forks the office and waits for it, so the office's
// parent-death signal (which follows the forking thread) fires only when our process
// dies; it also starts the office again when it asks to be restarted (exit status 81,
// which a new profile causes once).
class OfficeProcess {
public:
    // Creates the private folder and starts the office; throws AutomationError
    // (OfficeNotStarted) when the folder or the process cannot be made.
    // `extraServices`: a .component file the office loads beside its own services ("":
    // none).
    explicit OfficeProcess(const std::string& programFolder, const std::string& extraServices = "");
    // Kills the office if it still runs and removes the private folder and pipe file.
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // The UNO URL of the office's component context.
    std::string ConnectUrl() const;
    const std::string& PrivateFolder() const { return folder_; }
    // The socket file the office creates for its pipe.
    std::string PipeFile() const;
    // The running office's process id, or 0 once it has ended.
    int Pid() const;

    bool HasEnded() const;
    // Whether Kill was called (the office may not have ended yet).
    bool KillRequested() const;
    // Waits until the office has ended or `limit` has passed; true when it has ended.
    bool WaitForEnd(std::chrono::milliseconds limit);
    // How the office ended ("exited with status 1", "was killed by signal 9"), or "".
    std::string EndDescription() const;
    // The end of what the office wrote to its standard output and error.
    std::string LogTail() const;

    // Notes the socket files the running office has made (its pipes), so that Remove
    // deletes them even when the office is killed and cannot remove them itself.
    void RecordSocketFiles();

    // Kills the office (and anything it started) at once.
    void Kill();
    // Kills the office and removes its files at once, without waiting for it to end:
    // for a program about to end abruptly.
    void KillAndRemoveFiles();
    // Kills the office if needed, waits for it, and removes the private folder, the
    // pipe file and the session folder it made in the temporary folder. Safe to call
    // twice.
    void Remove();

private:
    void Keep();

    std::string program_;
    std::string extraServices_;
    std::string folder_;
    std::string pipeName_;
    std::string startError_;

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    int pid_ = 0;
    bool hasEnded_ = false;
    bool killRequested_ = false;
    int status_ = 0;
    bool removed_ = false;
    std::vector<std::string> socketFiles_;
    std::vector<int> officePids_;  // every process the office ran as (it may restart)
    std::thread keeper_;
};

// Kills every office this process runs and removes their private folders and pipe
// files, at once, without waiting: for a program about to end abruptly (a second
// Ctrl-C). Their sessions are unusable afterwards.
void EndEveryOffice();

}  // namespace lv::office
