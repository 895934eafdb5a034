// lumivane-inspect DECK: prints the whole object model of a presentation as the converter
// sees it (slides, masters, shapes with their geometry, fills, lines and text runs,
// builds, transitions, links and sounds) as one JSON document on standard output.
// What could not be read exactly is listed on standard error. A deck LibreOffice cannot
// open gives its error on standard error and exit status 1; no office is left running.

#include <cstdio>
#include <exception>
#include <string>

#include "office/LibreOfficeApplication.h"
#include "office/snapshot/SnapshotCodec.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(stderr,
                     "usage: lumivane-inspect DECK\n"
                     "Prints the object model of the presentation DECK as JSON.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string deck = argv[1];
    try {
        auto application = lv::office::LibreOfficeApplication::Start();
        std::string json;
        {
            auto presentation = application->Presentations()->Open(
                deck, lv::office::msoTrue, lv::office::msoFalse, lv::office::msoFalse);
            lv::office::ModelPtr model = presentation->Model();
            lv::office::snapshot::DeckSnapshot snapshot = model->deck;
            json = lv::office::snapshot::SnapshotJson(snapshot);
            for (const auto& warning : snapshot.warnings)
                std::fprintf(stderr, "lumivane-inspect: warning: %s\n", warning.c_str());
            presentation->Close();
        }
        application->Quit();
        std::fwrite(json.data(), 1, json.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumivane-inspect: %s\n", e.what());
        return 1;
    }
}
