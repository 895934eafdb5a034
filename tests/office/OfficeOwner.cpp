// A process that owns an office and waits to be killed: starts a LibreOfficeApplication,
// prints the office's process id, private folder and pipe file, one per line, and
// sleeps. Tests kill it to see that its office does not outlive it.
#include <unistd.h>

#include <cstdio>

#include "office/AutomationError.h"
#include "office/LibreOfficeApplication.h"

int main() {
    try {
        auto office = lv::office::LibreOfficeApplication::Start();
        std::printf("%d\n%s\n%s\n", office->ProcessId(), office->PrivateFolder().c_str(),
                    office->PipeFile().c_str());
        std::fflush(stdout);
        for (;;)
            pause();
    } catch (const lv::office::AutomationError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
