/*
 * Implements the office automation interfaces over decks registered in memory. Factory creates
 * applications, which open a registered deck by path into a presentation; its slides, slide ranges
 * and transitions read the FakeDeck and a snapshot model built from it. All objects hold the same
 * State, and most calls go through Enter, which logs the member name and then throws any failure
 * registered for it with FailOn. Exports write small files: a PNG in the slide's colour, a PDF per
 * slide, or a line naming a shape or sound. Started counts applications created, and Running
 * counts those not yet quit.
 */
#include "office/fake/FakeOffice.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>

#include "office/fake/MinimalPdf.h"
#include "office/fake/MinimalPng.h"

namespace lv::office {

namespace fs = std::filesystem;

// Shared by FakeOffice and everything it creates; mutex guards every member, including the failure
// map that Enter reads.
struct FakeOffice::State {
    mutable std::mutex mutex;
    std::map<std::string, FakeDeck> decks;
    std::map<std::string, AutomationError> failures;
    std::vector<std::string> calls;
    // started counts applications created; running drops by one on each first Quit, but not on
    // Abort.
    int started = 0;
    int running = 0;

    // Logs the call and throws the failure registered for `member`, if any.
    void Enter(const std::string& member, const std::string& argument = "") {
        std::lock_guard<std::mutex> lock(mutex);
        // Entries read "Member(argument)", e.g. "Slides.Range(2)", or the bare member when there
        // is no argument.
        calls.push_back(argument.empty() ? member : member + "(" + argument + ")");
        // The failure is thrown while the lock is held, and lock_guard releases it on unwind. The
        // call stays logged, so Calls shows the attempt that failed.
        auto failure = failures.find(member);
        if (failure != failures.end())
            throw failure->second;
    }
};

namespace {

using State = FakeOffice::State;

// AdvanceTime comes from the FakeSlide, not the record, whatever advanceOnTime says. The other
// members log and then answer as RecordedTransition would.
class FakeTransition : public SlideShowTransition {
public:
    FakeTransition(std::shared_ptr<State> state, float advanceTime,
                   const snapshot::TransitionRecord& record)
        : state_(std::move(state)), advanceTime_(advanceTime), recorded_(record) {}
    float AdvanceTime() override {
        state_->Enter("SlideShowTransition.AdvanceTime");
        return advanceTime_;
    }
    int32_t EntryEffect() override { return Read("EntryEffect", &RecordedTransition::EntryEffect); }
    int32_t Speed() override { return Read("Speed", &RecordedTransition::Speed); }
    int32_t AdvanceOnClick() override {
        return Read("AdvanceOnClick", &RecordedTransition::AdvanceOnClick);
    }
    int32_t AdvanceOnTime() override {
        return Read("AdvanceOnTime", &RecordedTransition::AdvanceOnTime);
    }
    int32_t Hidden() override { return Read("Hidden", &RecordedTransition::Hidden); }
    int32_t LoopSoundUntilNext() override {
        return Read("LoopSoundUntilNext", &RecordedTransition::LoopSoundUntilNext);
    }
    office::SoundEffect SoundEffect() override {
        state_->Enter("SlideShowTransition.SoundEffect");
        return recorded_.SoundEffect();
    }

private:
    // The member pointer lets each getter log its own name and then read the same field from the
    // recorded transition.
    int32_t Read(const char* member, int32_t (RecordedTransition::*read)()) {
        state_->Enter(std::string("SlideShowTransition.") + member);
        return (recorded_.*read)();
    }
    std::shared_ptr<State> state_;
    float advanceTime_;
    RecordedTransition recorded_;
};

// The deck's model with a slide record for every slide.
snapshot::DeckSnapshot CompleteModel(const FakeDeck& deck) {
    // Slides that already have records keep them; only the size fields are overwritten. A deck of
    // 3 slides with 1 record gains records 2 and 3, with ids 2 and 3, on master 0 when any master
    // exists and -1 otherwise.
    snapshot::DeckSnapshot model = deck.model;
    model.slideWidth = static_cast<float>(deck.width);
    model.slideHeight = static_cast<float>(deck.height);
    for (size_t i = model.slides.size(); i < deck.slides.size(); ++i) {
        snapshot::SlideRecord slide;
        slide.slideID = slide.slideIndex = slide.slideNumber = static_cast<int32_t>(i + 1);
        slide.master = model.masters.empty() ? -1 : 0;
        // A positive advance time becomes an automatic advance, which RecordedTransition reports
        // only when advanceOnTime is -1.
        if (deck.slides[i].advanceTime > 0) {
            slide.transition.advanceOnTime = -1;
            slide.transition.advanceTime = deck.slides[i].advanceTime;
        }
        model.slides.push_back(slide);
    }
    return model;
}

// Exports write a small file naming what was exported; writes are only logged.
class FakeLive : public LiveDocument {
public:
    explicit FakeLive(std::shared_ptr<State> state) : state_(std::move(state)) {}
    Origin ExportShape(const snapshot::ShapeRecord& shape, const std::string& path) override {
        state_->Enter("Shape.Export", shape.name + "," + path);
        std::ofstream(path, std::ios::binary) << "shape " << shape.name;
        // The origin returned is the shape's own left and top from the snapshot.
        return {shape.left, shape.top};
    }
    void SetText(const snapshot::ShapeRecord& shape, int32_t start, int32_t length,
                 const std::string& text) override {
        state_->Enter("TextRange.Text", shape.name + "," + std::to_string(start) + "," +
                                            std::to_string(length) + "," + text);
    }
    void ExportSound(const snapshot::ShapeRecord& shape, const std::string& path) override {
        state_->Enter("SoundFormat.Export", shape.name + "," + path);
        std::ofstream(path, std::ios::binary) << "sound " << shape.name;
    }
    void ExportMedia(const std::string& url, const std::string& path) override {
        state_->Enter("ExportMedia", url + "," + path);
        std::ofstream(path, std::ios::binary) << "media " << url;
    }

private:
    std::shared_ptr<State> state_;
};

class FakeSlideRange : public SlideRange {
public:
    FakeSlideRange(std::shared_ptr<State> state, FakeSlide slide,
                   snapshot::TransitionRecord transition)
        : state_(std::move(state)), slide_(slide), transition_(std::move(transition)) {}
    int32_t Count() override {
        state_->Enter("SlideRange.Count");
        return 1;
    }
    std::unique_ptr<office::SlideShowTransition> SlideShowTransition() override {
        state_->Enter("SlideRange.SlideShowTransition");
        return std::make_unique<FakeTransition>(state_, slide_.advanceTime, transition_);
    }
    void Export(const std::string& fileName, const std::string& filterName, int32_t scaleWidth,
                int32_t scaleHeight) override {
        state_->Enter("SlideRange.Export", fileName + "," + filterName + "," +
                                               std::to_string(scaleWidth) + "," +
                                               std::to_string(scaleHeight));
        // The format is checked after logging, so a rejected format still appears in Calls.
        if (filterName != "PNG")
            throw AutomationError(ErrorCode::InvalidArgument, "unsupported picture format");
        std::ofstream out(fileName, std::ios::binary);
        // unreadablePicture writes text in place of PNG bytes, so the file exists but holds no
        // picture.
        out << (slide_.unreadablePicture ? std::string("not a picture\n")
                                         : MinimalPng(scaleWidth, scaleHeight, slide_.colour));
        // flush reports a failed write, which becomes AccessDenied.
        if (!out.flush())
            throw AutomationError(ErrorCode::AccessDenied, "cannot write " + fileName);
    }

private:
    std::shared_ptr<State> state_;
    FakeSlide slide_;
    snapshot::TransitionRecord transition_;
};

class FakeSlides : public Slides {
public:
    FakeSlides(std::shared_ptr<State> state, FakeDeck deck, ModelPtr model)
        : state_(std::move(state)), deck_(std::move(deck)), model_(std::move(model)) {}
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
        snapshot::TransitionRecord transition;
        // Transitions come from the deck's own model records, not the completed model, and a slide
        // without one gets a default record. Its advance time still reaches FakeTransition through
        // the FakeSlide.
        if (static_cast<size_t>(index) <= deck_.model.slides.size())
            transition = deck_.model.slides[static_cast<size_t>(index - 1)].transition;
        return std::make_unique<FakeSlideRange>(state_, deck_.slides[index - 1], transition);
    }
    Slide Item(int32_t index) override {
        state_->Enter("Slides.Item", std::to_string(index));
        // The index is checked against the completed model, whose slide list CompleteModel padded
        // to at least the deck's slide count.
        CheckIndex(index, model_->deck.slides.size(), "the slides");
        return {model_, &model_->deck.slides[static_cast<size_t>(index - 1)]};
    }

private:
    std::shared_ptr<State> state_;
    FakeDeck deck_;
    ModelPtr model_;
};

class FakePresentation : public Presentation {
public:
    FakePresentation(std::shared_ptr<State> state, FakeDeck deck, const std::string& fileName)
        : state_(std::move(state)), deck_(std::move(deck)) {
        // Each opened presentation gets its own model. It carries a live document, so live calls
        // succeed, and fileName for their error messages.
        auto model = std::make_shared<ModelSource>();
        model->deck = CompleteModel(deck_);
        model->live = std::make_shared<FakeLive>(state_);
        model->fileName = fileName;
        model_ = model;
    }
    std::unique_ptr<office::Slides> Slides() override {
        state_->Enter("Presentation.Slides");
        return std::make_unique<FakeSlides>(state_, deck_, model_);
    }
    ModelPtr Model() override {
        state_->Enter("Presentation.Model");
        return model_;
    }
    void SaveAs(const std::string& fileName, PpSaveAsFileType fileFormat,
                MsoTriState embedTrueTypeFonts) override {
        state_->Enter("Presentation.SaveAs", fileName + "," + std::to_string(fileFormat) + "," +
                                                 std::to_string(embedTrueTypeFonts));
        // Only ppSaveAsEMF is accepted, and it makes fileName a directory holding one PDF per
        // slide. With 3 slides and exportNames {"a.pdf"}, it writes a.pdf, Slide2.pdf and
        // Slide3.pdf.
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
    ModelPtr model_;
};

class FakePresentations : public Presentations {
public:
    explicit FakePresentations(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::unique_ptr<Presentation> Open(const std::string& fileName, MsoTriState readOnly,
                                       MsoTriState untitled, MsoTriState withWindow) override {
        state_->Enter("Presentations.Open", fileName + "," + std::to_string(readOnly) + "," +
                                                std::to_string(untitled) + "," +
                                                std::to_string(withWindow));
        // The lock is taken after Enter, which locks the same non-recursive mutex itself. The deck
        // is copied, so a later AddDeck leaves this presentation unchanged.
        std::lock_guard<std::mutex> lock(state_->mutex);
        auto deck = state_->decks.find(fileName);
        if (deck == state_->decks.end()) {
            throw AutomationError(ErrorCode::FileNotFound,
                                  "cannot open " + fileName + ": the file does not exist");
        }
        return std::make_unique<FakePresentation>(state_, deck->second, fileName);
    }

private:
    std::shared_ptr<State> state_;
};

class FakeApplication : public Application {
public:
    explicit FakeApplication(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // The destructor quits, so an application dropped without Quit still lowers running.
    ~FakeApplication() override { Quit(); }
    std::unique_ptr<office::Presentations> Presentations() override {
        state_->Enter("Application.Presentations");
        // Once the application has quit or aborted, the call is still logged and then fails with
        // OfficeClosed.
        if (quit_ || aborted_)
            throw AutomationError(ErrorCode::OfficeClosed, "the application has quit");
        return std::make_unique<FakePresentations>(state_);
    }
    void Quit() override {
        // Only the first Quit counts. It logs directly rather than through Enter, so FailOn cannot
        // make it throw.
        if (quit_)
            return;
        quit_ = true;
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->calls.push_back("Application.Quit");
        --state_->running;
    }

    // Abort marks the application unusable but does not lower running. aborted_ is atomic, so
    // setting it from another thread does not race with Presentations reading it.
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
    // Adding a deck again at the same path replaces the earlier one for later opens.
    state_->decks[path] = std::move(deck);
}

void FakeOffice::FailOn(const std::string& member, const AutomationError& error) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // erase then emplace replaces an earlier failure without needing AutomationError to be
    // default-constructible, as operator[] would.
    state_->failures.erase(member);
    state_->failures.emplace(member, error);
}

ApplicationFactory FakeOffice::Factory() {
    // The factory holds its own reference to the state, so it and its applications keep working
    // after the FakeOffice is gone.
    std::shared_ptr<State> state = state_;
    return [state]() -> std::unique_ptr<Application> {
        // Enter comes first, so FailOn("CreateApplication", ...) makes creation throw before
        // either count rises.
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
