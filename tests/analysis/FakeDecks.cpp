/*
 * Builders for fake decks and snapshot records used by the analysis tests, plus two recorders:
 * ProgressLog counts the analysis steps it saw, and ReportLog collects reports once Install has
 * made it the report sink. DeckWith sizes a deck and its model, TextBox gives positions to the
 * paragraphs and runs made by Paragraph and TextRun, and Group nests finished shapes.
 */
#include "FakeDecks.h"

namespace lv::test {

office::FakeDeck DeckWith(int slides, int masters, int titleMaster) {
    office::FakeDeck deck;
    deck.slides.resize(static_cast<size_t>(slides));
    auto& model = deck.model;
    model.masters.resize(static_cast<size_t>(masters));
    for (int m = 0; m < masters; ++m) {
        model.masters[m].name = "Master " + std::to_string(m + 1);
        // Each master gets exactly one background shape with fill type 1 and visible -1, so a deck
        // made here has a flat, visible master background unless a test changes or clears it.
        ShapeRecord background;
        background.fill.type = 1;
        background.fill.visible = -1;
        model.masters[m].background = {background};
    }
    // With no masters there is nothing to point at, so the slide master index becomes -1.
    model.slideMaster = masters > 0 ? 0 : -1;
    model.titleMaster = titleMaster;
    model.slides.resize(static_cast<size_t>(slides));
    for (int i = 0; i < slides; ++i) {
        model.slides[i].slideIndex = i + 1;
        model.slides[i].slideNumber = i + 1;
        // IDs start at 256, so the third slide gets ID 258 while its index and number are 3.
        model.slides[i].slideID = 256 + i;
        model.slides[i].name = "Slide " + std::to_string(i + 1);
    }
    return deck;
}

ShapeRecord TextBox(const std::string& name, std::vector<ParagraphRecord> paragraphs) {
    ShapeRecord shape;
    shape.name = name;
    shape.type = office::msoTextBox;
    shape.hasTextFrame = -1;
    shape.textFrame.hasText = paragraphs.empty() ? 0 : -1;
    // Positions are 1-based and run on across paragraphs, with one extra position between
    // paragraphs: "One" then "Two" gives starts 1 and 5, each of length 3.
    int32_t position = 1;
    for (auto& paragraph : paragraphs) {
        paragraph.start = position;
        int32_t at = position;
        for (auto& run : paragraph.runs) {
            run.start = at;
            // The length counts the bytes of the std::string, so a UTF-8 run is as long as its
            // bytes, not its characters.
            run.length = static_cast<int32_t>(run.text.size());
            at += run.length;
            paragraph.text += run.text;
        }
        paragraph.length = static_cast<int32_t>(paragraph.text.size());
        position += paragraph.length + 1;
    }
    shape.textFrame.paragraphs = std::move(paragraphs);
    return shape;
}

RunRecord TextRun(const std::string& text, int line, int bold, const char* face) {
    RunRecord run;
    run.text = text;
    run.line = line;
    run.font.name = face;
    run.font.bold = bold;
    run.boundLeft = 10;
    run.boundTop = 20.0f * static_cast<float>(line);
    run.boundWidth = 50;
    run.boundHeight = 12;
    return run;
}

ParagraphRecord Paragraph(std::vector<RunRecord> runs) {
    ParagraphRecord paragraph;
    paragraph.runs = std::move(runs);
    return paragraph;
}

ShapeRecord Group(const std::string& name, std::vector<ShapeRecord> items) {
    ShapeRecord group;
    group.name = name;
    group.type = office::msoGroup;
    group.groupItems = std::move(items);
    return group;
}

int ProgressLog::Steps() const {
    int steps = 0;
    for (const Call& call : calls)
        steps += call.kind == kAnalysisStep ? 1 : 0;
    return steps;
}

std::shared_ptr<ReportLog> ReportLog::Install() {
    auto log = std::make_shared<ReportLog>();
    // The returned pointer is how the test reads the entries later; the sink stays installed until
    // SetReportSink is called again.
    SetReportSink(log);
    return log;
}

ReportLog::~ReportLog() = default;

// The third argument is dropped. Show and Texts both hold mutex_, so appending and reading never
// overlap.
void ReportLog::Show(ReportKind kind, const std::string& text, const std::string&) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.emplace_back(kind, text);
}

// Returns a copy of the matching texts in the order they were reported, or an empty vector when
// none match.
std::vector<std::string> ReportLog::Texts(ReportKind kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& entry : entries_)
        if (entry.first == kind)
            texts.push_back(entry.second);
    return texts;
}

}  // namespace lv::test
