#include "office/fake/FakeOffice.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "office/fake/MinimalPdf.h"
#include "office/fake/MinimalPng.h"

namespace lv::office {

namespace fs = std::filesystem;

struct FakeOffice::State {
    mutable std::mutex mutex;
    std::map<std::string, FakeDeck> decks;
    std::map<std::string, AutomationError> failures;
    std::vector<std::string> calls;
    int started = 0;
    int running = 0;

    // Logs the call and throws the failure registered for `member`, if any.
    void Enter(const std::string& member, const std::string& argument = "") {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(argument.empty() ? member : member + "(" + argument + ")");
        auto failure = failures.find(member);
        if (failure != failures.end())
            throw failure->second;
    }
};

namespace {

using State = FakeOffice::State;

class FakeTransition : public SlideShowTransition {
public:
    FakeTransition(std::shared_ptr<State> state, float advanceTime)
        : state_(std::move(state)), advanceTime_(advanceTime) {}
    float AdvanceTime() override {
        state_->Enter("SlideShowTransition.AdvanceTime");
        return advanceTime_;
    }

private:
    std::shared_ptr<State> state_;
    float advanceTime_;
};

class FakeSlideRange : public SlideRange {
public:
    FakeSlideRange(std::shared_ptr<State> state, FakeSlide slide)
        : state_(std::move(state)), slide_(slide) {}
    int32_t Count() override {
        state_->Enter("SlideRange.Count");
        return 1;
    }
    std::unique_ptr<office::SlideShowTransition> SlideShowTransition() override {
        state_->Enter("SlideRange.SlideShowTransition");
        return std::make_unique<FakeTransition>(state_, slide_.advanceTime);
    }
    void Export(const std::string& fileName, const std::string& filterName, int32_t scaleWidth,
                int32_t scaleHeight) override {
        state_->Enter("SlideRange.Export", fileName + "," + filterName + "," +
                                               std::to_string(scaleWidth) + "," +
                                               std::to_string(scaleHeight));
        if (filterName != "PNG")
            throw AutomationError(ErrorCode::InvalidArgument, "unsupported picture format");
        std::ofstream out(fileName, std::ios::binary);
        out << (slide_.unreadablePicture ? std::string("not a picture\n")
                                         : MinimalPng(scaleWidth, scaleHeight, slide_.colour));
        if (!out.flush())
            throw AutomationError(ErrorCode::AccessDenied, "cannot write " + fileName);
    }

private:
    std::shared_ptr<State> state_;
    FakeSlide slide_;
};

class FakeSlides : public Slides {
public:
    FakeSlides(std::shared_ptr<State> state, FakeDeck deck)
        : state_(std::move(state)), deck_(std::move(deck)) {}
    int32_t Count() override {
        state_->Enter("Slides.Count");
        return static_cast<int32_t>(deck_.slides.size());
    }
    std::unique_ptr<SlideRange> Range(int32_t index) override {
        state_->Enter("Slides.Range", std::to_string(index));
        if (index < 1 || index > static_cast<int32_t>(deck_.slides.size())) {
            throw AutomationError(ErrorCode::BadIndex,
                                  "there is no slide " + std::to_string(index));
        }
        return std::make_unique<FakeSlideRange>(state_, deck_.slides[index - 1]);
    }

private:
    std::shared_ptr<State> state_;
    FakeDeck deck_;
};

class FakePresentation : public Presentation {
public:
    FakePresentation(std::shared_ptr<State> state, FakeDeck deck)
        : state_(std::move(state)), deck_(std::move(deck)) {}
    std::unique_ptr<office::Slides> Slides() override {
        state_->Enter("Presentation.Slides");
        return std::make_unique<FakeSlides>(state_, deck_);
    }
    void SaveAs(const std::string& fileName, PpSaveAsFileType fileFormat,
                MsoTriState embedTrueTypeFonts) override {
        state_->Enter("Presentation.SaveAs", fileName + "," + std::to_string(fileFormat) + "," +
                                                 std::to_string(embedTrueTypeFonts));
        if (fileFormat != ppSaveAsEMF) {
            throw AutomationError(ErrorCode::InvalidArgument, "unsupported format");
        }
        fs::create_directories(fileName);
        for (size_t i = 0; i < deck_.slides.size(); ++i) {
            std::string name = i < deck_.exportNames.size()
                                   ? deck_.exportNames[i]
                                   : "Slide" + std::to_string(i + 1) + ".pdf";
            std::ofstream out(fileName + "/" + name, std::ios::binary);
            out << MinimalPdf(deck_.width, deck_.height, deck_.slides[i].colour);
        }
    }
    void Close() override { state_->Enter("Presentation.Close"); }

private:
    std::shared_ptr<State> state_;
    FakeDeck deck_;
};

class FakePresentations : public Presentations {
public:
    explicit FakePresentations(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::unique_ptr<Presentation> Open(const std::string& fileName, MsoTriState readOnly,
                                       MsoTriState untitled, MsoTriState withWindow) override {
        state_->Enter("Presentations.Open", fileName + "," + std::to_string(readOnly) + "," +
                                                std::to_string(untitled) + "," +
                                                std::to_string(withWindow));
        std::lock_guard<std::mutex> lock(state_->mutex);
        auto deck = state_->decks.find(fileName);
        if (deck == state_->decks.end()) {
            throw AutomationError(ErrorCode::FileNotFound,
                                  "cannot open " + fileName + ": the file does not exist");
        }
        return std::make_unique<FakePresentation>(state_, deck->second);
    }

private:
    std::shared_ptr<State> state_;
};

class FakeApplication : public Application {
public:
    explicit FakeApplication(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~FakeApplication() override { Quit(); }
    std::unique_ptr<office::Presentations> Presentations() override {
        state_->Enter("Application.Presentations");
        if (quit_ || aborted_)
            throw AutomationError(ErrorCode::OfficeClosed, "the application has quit");
        return std::make_unique<FakePresentations>(state_);
    }
    void Quit() override {
        if (quit_)
            return;
        quit_ = true;
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->calls.push_back("Application.Quit");
        --state_->running;
    }

    void Abort() override {
        aborted_ = true;
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->calls.push_back("Application.Abort");
    }

private:
    std::shared_ptr<State> state_;
    bool quit_ = false;
    std::atomic<bool> aborted_{false};
};

}  // namespace

FakeOffice::FakeOffice() : state_(std::make_shared<State>()) {}
FakeOffice::~FakeOffice() = default;

void FakeOffice::AddDeck(const std::string& path, FakeDeck deck) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->decks[path] = std::move(deck);
}

void FakeOffice::FailOn(const std::string& member, const AutomationError& error) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failures.erase(member);
    state_->failures.emplace(member, error);
}

ApplicationFactory FakeOffice::Factory() {
    std::shared_ptr<State> state = state_;
    return [state]() -> std::unique_ptr<Application> {
        state->Enter("CreateApplication");
        std::lock_guard<std::mutex> lock(state->mutex);
        ++state->started;
        ++state->running;
        return std::make_unique<FakeApplication>(state);
    };
}

std::vector<std::string> FakeOffice::Calls() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->calls;
}

int FakeOffice::CountCalls(const std::string& prefix) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int count = 0;
    for (const auto& call : state_->calls)
        count += call.rfind(prefix, 0) == 0;
    return count;
}

int FakeOffice::Started() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->started;
}

int FakeOffice::Running() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->running;
}

}  // namespace lv::office
