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

// Fails the test when the office still runs or its folder or pipe file still exists.
void ExpectNoTraces(const OfficeTraces& traces);

// Process ids of the soffice.bin processes our process started and that still run.
std::vector<int> RunningOfficeChildren();

// A factory starting real offices that remembers the traces of each.
office::ApplicationFactory RecordingLibreOfficeFactory(
    std::vector<OfficeTraces>& traces, const office::LibreOfficeOptions& options = {});

}  // namespace lv::test
