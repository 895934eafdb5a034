#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "office/Application.h"
#include "office/AutomationError.h"
#include "office/snapshot/DeckSnapshot.h"

namespace lv::office {

struct FakeSlide {
    float advanceTime = 0;           // what SlideShowTransition.AdvanceTime returns
    uint32_t colour = 0xFFFFFF;      // the colour of its exported page, 0xRRGGBB
    bool unreadablePicture = false;  // SlideRange.Export writes text instead of a PNG
};

struct FakeDeck {
    std::vector<FakeSlide> slides;
    // The file names SaveAs writes, one per slide; empty: Slide1.pdf ... SlideN.pdf.
    std::vector<std::string> exportNames;
    double width = 720, height = 540;  // page size in points
    // The whole object model, as Presentation.Model, Slides.Item and everything below
    // them answer it. Slides missing here are made from `slides` (their advance time as
    // the transition's); the model's file name is the deck's path.
    snapshot::DeckSnapshot model;
};

// An in-memory presentation program for unit tests of what lies above the layer. Decks
// are registered by path; opening any other path fails as a missing file would. Every
// member call is logged ("Presentations.Open(/a.ppt)", "Slides.Range(2)", ...), and a
// member can be made to fail. SaveAs writes one small valid PDF per slide, and
// SlideRange.Export a PNG of the slide's colour; Shape.Export and SoundFormat.Export write
// a file holding "shape <name>" or "sound <name>", and TextRange.Text writes are logged
// ("TextRange.Text(<shape>,<start>,<length>,<text>)"). The
// FakeOffice must outlive the applications its factory makes.
class FakeOffice {
public:
    FakeOffice();
    ~FakeOffice();

    void AddDeck(const std::string& path, FakeDeck deck);
    // Makes every later call of `member` throw `error`. Members are named as logged,
    // without arguments; "CreateApplication" is the factory itself.
    void FailOn(const std::string& member, const AutomationError& error);

    ApplicationFactory Factory();

    std::vector<std::string> Calls() const;
    // How many logged calls start with `prefix` (e.g. "SlideShowTransition.").
    int CountCalls(const std::string& prefix) const;
    int Started() const;  // applications made
    int Running() const;  // applications made and not quit

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace lv::office
