/*
 * Fills a PresentationModel with the text-related facts of an open deck and nothing needed to draw
 * it. ReadDeckText first switches the deck to its text-only model, takes the title, then walks the
 * slides by 1-based index. For each slide, ReadShapesText reads both the slide's shapes and its
 * notes page's shapes, recursing into groups. Each slide gets exactly one notes entry, carrying
 * only the slide index and the notes shapes. An office error on a slide is rethrown with the same
 * code and a slide prefix.
 */
#include "analysis/DeckText.h"

#include <memory>

#include "analysis/TableText.h"
#include "analysis/TextAnalysis.h"
#include "office/AutomationError.h"
#include "office/Slides.h"

namespace lv {

namespace {

// The office collections are 1-based, so the loop runs from 1 to Count(). Group members are read
// by recursion into `children`, so the nesting mirrors the deck's group nesting to any depth.
void ReadShapesText(const office::ShapeRange& shapes, std::vector<ShapeInfo>& out) {
    for (int32_t i = 1; i <= shapes.Count(); ++i) {
        office::Shape shape = shapes.Item(i);
        ShapeInfo info;
        info.Type = shape.Type();
        info.Name = shape.Name();
        info.AlternativeText = shape.AlternativeText();
        info.Title = shape.Title();
        info.Visible = shape.Visible();
        info.HasTextFrame = shape.HasTextFrame();
        info.HasTable = shape.HasTable();
        info.ZOrderPosition = shape.ZOrderPosition();
        // PlaceholderFormat is only asked of placeholders, and TextEffect only of WordArt, so
        // other shapes never make these calls.
        if (info.Type == office::msoPlaceholder)
            info.placeholderType = shape.PlaceholderFormat().Type();
        if (info.Type == office::msoGroup)
            ReadShapesText(shape.GroupItems(), info.children);
        if (info.Type == office::msoTextEffect)
            info.TextEffect.Text = shape.TextEffect().Text();
        // -1 is the office's true; any other value, including 0, leaves the text frame or table
        // fields at their defaults.
        if (info.HasTextFrame == -1)
            ReadFrameText(shape.TextFrame(), info.TextFrame);
        if (info.HasTable == -1)
            ReadTableText(shape.Table(), info);
        out.push_back(std::move(info));
    }
}

}  // namespace

void ReadDeckText(office::Presentation& deck, PresentationModel& model) {
    // This is switched on before any other read, so the title, slides and shapes below all come
    // from the text-only model.
    deck.ReadTextOnly();
    model.title = deck.Title();
    std::unique_ptr<office::Slides> slides = deck.Slides();
    const int32_t count = slides->Count();
    for (int32_t i = 1; i <= count; ++i) {
        try {
            office::Slide slide = slides->Item(i);
            SlideInfo info;
            info.SlideIndex = slide.SlideIndex();
            info.SlideNumber = slide.SlideNumber();
            info.Name = slide.Name();
            ReadShapesText(slide.Shapes(), info.Shapes);
            // The notes page is stored as a bare SlideInfo holding only the slide's index and its
            // shapes.
            SlideInfo notes;
            notes.SlideIndex = info.SlideIndex;
            ReadShapesText(slide.NotesPage(), notes.Shapes);
            info.notesPages.push_back(std::move(notes));
            model.slides.push_back(std::move(info));
        } catch (const office::AutomationError& e) {
            // The prefix uses the loop position, not SlideIndex; for example, a failure on the
            // third slide reads "Slide 3: " followed by the office's text, and keeps the office's
            // error code.
            throw office::AutomationError(e.code(), "Slide " + std::to_string(i) + ": " + e.what());
        }
    }
}

}  // namespace lv
