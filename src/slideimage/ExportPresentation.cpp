#include "slideimage/ExportPresentation.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <filesystem>

#include "office/AutomationError.h"
#include "office/LibreOfficeApplication.h"
#include "platform/Report.h"
#include "platform/render/SlidePicture.h"
#include "slideimage/SlideEncoding.h"

namespace lv {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string OfficeNotStartedText(const office::AutomationError& error) {
    return std::string(error.what()) +
           "\n\nLumivane reads presentations through LibreOffice Impress. Install it with:\n"
           "    apt-get install libreoffice-impress\n\nError Code:" +
           office::FormatErrorCode(error.hresult()) + ".";
}

// The advance time of every slide as a delay in milliseconds, in slide order; slides
// without one get 1 so that autoplay moves on at once.
std::vector<int32_t> ReadTimings(office::Slides& slides) {
    std::vector<int32_t> delays;
    const int32_t count = slides.Count();
    for (int32_t i = 1; i <= count; ++i) {
        float seconds = slides.Range(i)->SlideShowTransition()->AdvanceTime();
        delays.push_back(static_cast<int32_t>(seconds * 1000.0f));
    }
    for (int32_t& delay : delays) {
        if (delay == 0)
            delay = 1;
    }
    return delays;
}

// Whether the office can draw the requested frame; other sizes take the PDF route, whose
// renderer reports them.
bool OfficeDraws(const SlideFrame& frame) {
    return frame.width >= 1 && frame.height >= 1 && frame.width <= SlidePicture::kMaxSide &&
           frame.height <= SlidePicture::kMaxSide;
}

// The office draws every slide, hidden ones included, into tempFolder/SlideN.png at the
// frame size plus the one-pixel overlap on every side; each picture is handed to the
// encoding as soon as it is complete, so that it is encoded while the office draws the
// next slide.
void DrawSlides(office::Slides& slides, const std::string& tempFolder, ExportSession& session) {
    std::error_code ec;
    fs::create_directories(tempFolder, ec);
    if (ec || !fs::is_directory(tempFolder)) {
        throw office::AutomationError(office::ErrorCode::AccessDenied,
                                      "cannot create the folder " + tempFolder + ": " +
                                          (ec ? ec.message() : "a file of that name exists"));
    }
    const SlideFrame& frame = session.frame;
    // Only the low byte of the stored quality reaches the encoder.
    session.encoding = std::make_shared<SlideEncoding>(frame.width, frame.height,
                                                       static_cast<unsigned char>(frame.quality));
    try {
        const int32_t count = slides.Count();
        for (int32_t i = 1; i <= count; ++i) {
            std::string path =
                (fs::path(tempFolder) / ("Slide" + std::to_string(i) + ".png")).string();
            slides.Range(i)->Export(path, "PNG", frame.width + 2, frame.height + 2);
            session.metafilePaths.push_back(path);
            session.encoding->Add(path);
        }
    } catch (...) {
        // A failed drawing leaves no slide files, as a failed export does: the encoding
        // stops first, then the pictures drawn so far go.
        session.encoding.reset();
        for (const std::string& path : session.metafilePaths)
            fs::remove(path, ec);
        session.metafilePaths.clear();
        throw;
    }
}

}  // namespace

long SlideFileNumber(const std::string& fileName) {
    if (fileName.size() < 4)
        return 0;
    const std::string stem = fileName.substr(0, fileName.size() - 4);
    size_t begin = stem.size();
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(stem[begin - 1])))
        --begin;
    long number = 0;
    for (size_t i = begin; i < stem.size(); ++i) {
        int digit = stem[i] - '0';
        number = number > (LONG_MAX - digit) / 10 ? LONG_MAX : number * 10 + digit;
    }
    return number;
}

void SortBySlideNumber(std::vector<std::string>& fileNames) {
    // An exchange sort of neighbours that swaps only when the later number is smaller,
    // so that equal numbers keep the order in which the folder listed them.
    std::vector<long> numbers;
    for (const auto& name : fileNames)
        numbers.push_back(SlideFileNumber(name));
    for (size_t end = fileNames.size(); end > 1; --end) {
        for (size_t j = 1; j < end; ++j) {
            if (numbers[j] < numbers[j - 1]) {
                std::swap(numbers[j], numbers[j - 1]);
                std::swap(fileNames[j], fileNames[j - 1]);
            }
        }
    }
}

std::vector<std::string> ListSlideFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec))
            continue;
        std::string name = it->path().filename().string();
        if (name.size() < 4)
            continue;
        std::string extension = name.substr(name.size() - 4);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".pdf")
            names.push_back(name);
    }
    SortBySlideNumber(names);
    std::vector<std::string> paths;
    for (const auto& name : names)
        paths.push_back((fs::path(folder) / name).string());
    return paths;
}

bool ExportPresentation(const std::string& sourcePath, bool readTimings,
                        const std::string& tempFolder, ExportSession& session) {
    return ExportPresentation(sourcePath, readTimings, tempFolder, session,
                              office::LibreOfficeFactory());
}

bool ExportPresentation(const std::string& sourcePath, bool readTimings,
                        const std::string& tempFolder, ExportSession& session,
                        const office::ApplicationFactory& startApplication) {
    auto started = Clock::now();
    std::unique_ptr<office::Application> application;
    try {
        application = startApplication();
    } catch (const office::AutomationError& error) {
        if (error.code() != office::ErrorCode::OfficeNotStarted)
            throw;
        ReportError(OfficeNotStartedText(error));
        return false;
    }
    session.stepTimes.start = SecondsSince(started);

    try {
        auto step = Clock::now();
        auto presentation = application->Presentations()->Open(sourcePath, office::msoTrue,
                                                               office::msoFalse, office::msoFalse);
        session.stepTimes.open = SecondsSince(step);
        if (session.readDeck) {
            step = Clock::now();
            session.readDeck(*presentation);
            session.stepTimes.read = SecondsSince(step);
        }
        auto slides = presentation->Slides();
        if (readTimings) {
            step = Clock::now();
            session.timings.delays = ReadTimings(*slides);
            session.stepTimes.timings = SecondsSince(step);
        }
        step = Clock::now();
        if (OfficeDraws(session.frame))
            DrawSlides(*slides, tempFolder, session);
        else
            presentation->SaveAs(tempFolder, office::ppSaveAsEMF, office::msoFalse);
        session.stepTimes.save = SecondsSince(step);
    } catch (...) {
        // The office is ended before the failure goes on, so no process or profile stays.
        application->Quit();
        throw;
    }
    auto step = Clock::now();
    application->Quit();
    application.reset();
    session.stepTimes.quit = SecondsSince(step);

    if (!session.encoding) {
        for (auto& path : ListSlideFiles(tempFolder))
            session.metafilePaths.push_back(std::move(path));
    }
    if (session.metafilePaths.empty()) {
        ReportError("PPT file: " + sourcePath + " was empty!");
        return false;
    }
    return true;
}

}  // namespace lv
