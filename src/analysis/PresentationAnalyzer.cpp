/*
 * Fills a PresentationModel from a deck opened through office automation. Analyze starts the
 * office, opens the file and runs a Walk. The Walk first announces a step total, then reads
 * deck-wide settings, the title master when present, the slide master, the other masters the
 * slides use, and each slide with its notes page, and finally adds footers dated by local time.
 * Each step asks the progress callback first, and a zero answer ends the walk with 0. Office
 * errors are rethrown with the master, slide or shape named in front, and Analyze reports any
 * exception cut to 500 bytes before quitting the office.
 */
#include "analysis/PresentationAnalyzer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <vector>

#include "analysis/ShapeAnalysis.h"
#include "analysis/SlideFooters.h"
#include "analysis/TimingAnalysis.h"
#include "analysis/TransitionSound.h"
#include "office/AutomationError.h"
#include "office/Presentations.h"
#include "office/SlideShowTransition.h"
#include "platform/Report.h"

namespace lv {

namespace {

const char kFontsStep[] = "Analyzing PowerPoint\n\nParsing Fonts";
const char kTitleMasterStep[] = "Analyzing PowerPoint\n\nParsing Title Master";
const char kSlideMasterStep[] = "Analyzing PowerPoint\n\nParsing Slide Master";

// Reads Visible first and the other properties only when it is non-zero; the flags say whether
// this item has a format and a text at all, so a slide number reads neither.
HeaderFooterInfo ReadHeaderFooter(const office::HeaderFooter& item, bool text, bool format) {
    HeaderFooterInfo info;
    info.Visible = item.Visible();
    if (info.Visible != 0) {
        if (format) {
            info.UseFormat = item.UseFormat();
            info.Format = item.Format();
        }
        if (text)
            info.Text = item.Text();
    }
    return info;
}

HeadersFootersInfo ReadHeadersFooters(const office::HeadersFooters& items) {
    HeadersFootersInfo info;
    info.DateAndTime = ReadHeaderFooter(items.DateAndTime(), true, true);
    info.Footer = ReadHeaderFooter(items.Footer(), true, false);
    info.SlideNumber = ReadHeaderFooter(items.SlideNumber(), false, false);
    info.Header = ReadHeaderFooter(items.Header(), true, false);
    info.DisplayOnTitleSlide = items.DisplayOnTitleSlide();
    return info;
}

// Puts `where` in front of an office error's text.
[[noreturn]] void Rethrow(const office::AutomationError& e, const std::string& where) {
    // The office error code is kept so callers can still test it; only the text gains the prefix.
    throw office::AutomationError(e.code(), where + ": " + e.what());
}

class Walk {
public:
    Walk(AnalysisContext& context, const AnalysisProgress& progress, office::Presentation& deck)
        : context_(context), progress_(progress), deck_(deck) {}

    // Returns 1 when every master and slide was read, and 0 on a cancelled step or a failed shape
    // or transition sound; office errors leave as exceptions.
    int Run() {
        PresentationModel& model = context_.model;
        office::ColorSchemes schemes = deck_.ColorSchemes();
        // Collections are 1-based; the first scheme stands until a master sets its own.
        if (schemes.Count() >= 1)
            context_.scheme = schemes.Item(1);

        const office::snapshot::DeckSnapshot& snapshot = deck_.Model()->deck;
        // HasTitleMaster answers a tri-state, and only -1 counts, so a mixed answer is treated as
        // no title master.
        const bool hasTitle = deck_.HasTitleMaster() == -1;
        std::unique_ptr<office::Slides> slides = deck_.Slides();
        const int32_t slideCount = slides->Count();
        // The masters the slides use besides the slide and title masters, in order of
        // first use: each is one more step.
        std::vector<int32_t> others;
        // Negative indexes are skipped, and a master seen again keeps its first position, so the
        // others are analysed in order of first use.
        for (const auto& slide : snapshot.slides) {
            int32_t m = slide.master;
            if (m < 0 || m == snapshot.slideMaster || (hasTitle && m == snapshot.titleMaster))
                continue;
            if (std::find(others.begin(), others.end(), m) == others.end())
                others.push_back(m);
        }
        // One step per slide, one for fonts, one for the slide master, one for the title master
        // when present, and one per other master: 10 slides, a title master and 2 others give 10 +
        // 2 + 1 + 2 = 15.
        int total = slideCount + 2 + (hasTitle ? 1 : 0) + static_cast<int>(others.size());
        progress_(kAnalysisRange, "", total);

        // Despite its label, this step reads only the title, the page setup and the show settings
        // here.
        if (!Step(kFontsStep))
            return 0;
        model.title = deck_.Title();
        ReadPageSetup(model);
        ReadShowSettings(model);

        if (hasTitle) {
            if (!Step(kTitleMasterStep) || !AnalyzeMaster(deck_.TitleMaster(), model.TitleMaster))
                return 0;
        }
        if (!Step(kSlideMasterStep) || !AnalyzeMaster(deck_.SlideMaster(), model.SlideMaster))
            return 0;
        for (int32_t index : others) {
            // The index is non-negative because the collecting loop skipped negative ones.
            office::Master master(deck_.Model(), &snapshot.masters[static_cast<size_t>(index)]);
            // AnalyzeMaster fills the new entry in place through back(); after a cancel it stays
            // in the list, partly filled.
            model.masters.emplace_back();
            if (!Step(kSlideMasterStep) || !AnalyzeMaster(master, model.masters.back()))
                return 0;
        }

        for (int32_t i = 1; i <= slideCount; ++i) {
            // 96 bytes hold the fixed text plus two 32-bit numbers; snprintf would cut rather than
            // overrun.
            char text[96];
            std::snprintf(text, sizeof text, "Analyzing PowerPoint\n\nParsing Slide %d of %d", i,
                          slideCount);
            if (!Step(text))
                return 0;
            SlideInfo info;
            try {
                // A slide that was cancelled or whose sound failed is dropped here and never
                // pushed into model.slides.
                if (!AnalyzeSlide(slides->Item(i), info))
                    return 0;
            } catch (const office::AutomationError& e) {
                Rethrow(e, "Slide " + std::to_string(i));
            }
            model.slides.push_back(std::move(info));
        }
        // Footers get the local date and time at the end of the analysis; localtime_r is the
        // reentrant POSIX form.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        AddSlideFooters(model, local);
        return 1;
    }

private:
    // The callback returns zero to cancel; its third argument carries the step total only with
    // kAnalysisRange.
    bool Step(const std::string& text) { return progress_(kAnalysisStep, text, 0) != 0; }

    void ReadPageSetup(PresentationModel& model) {
        office::PageSetup setup = deck_.PageSetup();
        model.PageSetup.FirstSlideNumber = setup.FirstSlideNumber();
        model.PageSetup.SlideOrientation = setup.SlideOrientation();
        model.PageSetup.SlideHeight = setup.SlideHeight();
        model.PageSetup.SlideWidth = setup.SlideWidth();
    }

    void ReadShowSettings(PresentationModel& model) {
        office::SlideShowSettings show = deck_.SlideShowSettings();
        ShowSettingsInfo& info = model.SlideShowSettings;
        // The office has no pointer colour of its own: an RGB colour as it answers.
        info.PointerColor.Type = 1;
        info.PointerColor.RGB = static_cast<int>(show.PointerColor());
        info.StartingSlide = show.StartingSlide();
        info.EndingSlide = show.EndingSlide();
        info.AdvanceMode = show.AdvanceMode();
        info.LoopUntilStopped = show.LoopUntilStopped();
        info.RangeType = show.RangeType();
        info.ShowType = show.ShowType();
    }

    // Sets context_.scheme first, so colours in this master's background and shapes resolve
    // through its scheme, which stays current until the next master or slide replaces it. Master
    // shapes are read with all three ShapeLevel flags set.
    bool AnalyzeMaster(const office::Master& master, MasterInfo& info) {
        try {
            context_.scheme = master.ColorScheme();
            AnalyzeBackground(context_, master.Background(), info.Background);
            info.HeadersFooters = ReadHeadersFooters(master.HeadersFooters());
            if (!AnalyzeShapes(context_, master.Shapes(), ShapeLevel{true, true, true},
                               info.Shapes))
                return false;
            info.Height = master.Height();
            info.Width = master.Width();
            info.Name = master.Name();
        } catch (const office::AutomationError& e) {
            Rethrow(e, "Master \"" + master.Name() + "\"");
        }
        return true;
    }

    bool AnalyzeSlide(const office::Slide& slide, SlideInfo& info) {
        // A slide's scheme colours resolve through its own master's scheme.
        office::Master master = slide.Master();
        context_.scheme = master.ColorScheme();

        SlideInfo notes;
        // The notes page goes into a SlideInfo of its own, which later gets the slide's identity
        // too.
        if (!AnalyzeShapes(context_, slide.NotesPage(), ShapeLevel{false, false}, notes.Shapes))
            return false;
        ReadIdentity(slide, master, notes);
        info.notesPages.push_back(std::move(notes));

        if (!AnalyzeShapes(context_, slide.Shapes(), ShapeLevel{}, info.Shapes))
            return false;
        ReadHyperlinks(context_, slide.Hyperlinks(), info.Hyperlinks);
        std::unique_ptr<office::SlideShowTransition> transition = slide.SlideShowTransition();
        // The transition is read before its sound, which ConvertTransitionSound works on in the
        // info just read; a failed conversion ends the walk like a refused step.
        info.SlideShowTransition = ReadTransition(*transition);
        if (!ConvertTransitionSound(context_, slide, info.SlideShowTransition))
            return false;
        info.Layout = slide.Layout();
        info.PrintSteps = slide.PrintSteps();
        // FollowMasterBackground is a tri-state: only 0 reads a background of the slide's own, and
        // -1 or mixed leave info.Background at its defaults.
        if (slide.FollowMasterBackground() == 0)
            AnalyzeBackground(context_, slide.Background(), info.Background);
        info.HeadersFooters = ReadHeadersFooters(slide.HeadersFooters());
        ReadIdentity(slide, master, info);
        return true;
    }

    static void ReadIdentity(const office::Slide& slide, const office::Master& master,
                             SlideInfo& info) {
        info.DisplayMasterShapes = slide.DisplayMasterShapes();
        info.FollowMasterBackground = slide.FollowMasterBackground();
        info.Name = slide.Name();
        info.SlideID = slide.SlideID();
        info.SlideIndex = slide.SlideIndex();
        info.SlideNumber = slide.SlideNumber();
        info.masterName = master.Name();
    }

    AnalysisContext& context_;
    const AnalysisProgress& progress_;
    office::Presentation& deck_;
};

}  // namespace

// Keeps at most 500 bytes. From index 500, end steps back over UTF-8 continuation bytes (10xxxxxx)
// so no character is split: a 3-byte character starting at byte 499 stops end at 499, giving 499
// bytes.
std::string CutErrorText(const std::string& text) {
    if (text.size() <= 500)
        return text;
    // Cut at 500 bytes, then back to the start of a UTF-8 character.
    size_t end = 500;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

PresentationAnalyzer::PresentationAnalyzer(office::ApplicationFactory startOffice,
                                           AnalysisProgress progress, JobTempFolder& temp,
                                           SoundConverter convertSound,
                                           SoundConverter convertLoopingSound)
    : startOffice_(std::move(startOffice)),
      progress_(std::move(progress)),
      temp_(temp),
      convertSound_(std::move(convertSound)),
      convertLoopingSound_(std::move(convertLoopingSound)) {}

// When the office cannot start, returns 0 without opening anything, after a message with install
// advice and the formatted error code.
int PresentationAnalyzer::Analyze(const std::string& path, PresentationModel& model) {
    std::unique_ptr<office::Application> office;
    try {
        office = startOffice_();
    } catch (const office::AutomationError& e) {
        ReportError(std::string(e.what()) +
                    "\n\nLumivane reads presentations through LibreOffice Impress. Install it "
                    "with:\n    apt-get install libreoffice-impress\n\nError Code:" +
                    office::FormatErrorCode(e.hresult()) + ".");
        return 0;
    }
    int result = 0;
    try {
        // The deck lives only inside this try, so it is released before Quit runs.
        std::unique_ptr<office::Presentation> deck = office->Presentations()->Open(
            path, office::msoTrue, office::msoFalse, office::msoFalse);
        // Announces the show phase once before the walk; the callback's answer is not checked
        // here.
        progress_(kAnalysisShow, "", 0);
        // The context starts from the office's default scheme, which the deck's first scheme and
        // then each master's scheme replace as the walk goes on.
        AnalysisContext context{model, office::ColorScheme(office::DefaultColorScheme()), temp_,
                                convertSound_, convertLoopingSound_};
        result = Walk(context, progress_, *deck).Run();
    } catch (const std::exception& e) {
        ReportError(CutErrorText(e.what()));
        result = 0;
    }
    // Runs after success, cancel and caught failure alike; an exception thrown by Quit itself
    // would leave Analyze.
    office->Quit();
    return result;
}

}  // namespace lv
