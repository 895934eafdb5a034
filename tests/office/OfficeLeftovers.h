#pragma once

#include <string>
#include <vector>

#include "office/Application.h"
#include "office/LibreOfficeApplication.h"

namespace lv::test {

// What a running office leaves behind unless it is ended properly.
struct OfficeTraces {
    int pid = 0;
    std::string privateFolder;
    std::string pipeFile;
};

OfficeTraces TracesOf(const office::LibreOfficeApplication& application);

// True while the office of `traces` runs: a live (not zombie) process with that id whose
// command line names the office's private folder. Process ids are reused soon on a busy
// machine, so the id alone proves nothing once the office has been reaped.
bool OfficeRuns(const OfficeTraces& traces);

// Fails the test when the office still runs or its folder or pipe file still exists.
void ExpectNoTraces(const OfficeTraces& traces);

// Stops process `pid` (SIGSTOP) and waits (at most 10 s) until every thread of it has
// stopped: the signal takes effect as each thread is next scheduled, so on a busy machine
// a call made at once could still be answered.
void StopProcess(int pid);

// Process ids of the soffice.bin processes our process started and that still run.
std::vector<int> RunningOfficeChildren();

// A factory starting real offices that remembers the traces of each.
office::ApplicationFactory RecordingLibreOfficeFactory(
    std::vector<OfficeTraces>& traces, const office::LibreOfficeOptions& options = {});

}  // namespace lv::test
