/*
 * Reads an open LibreOffice presentation through UNO into a snapshot::DeckSnapshot: masters first,
 * then slides, then the masters' laid-out text, and last the deck-wide master choice and show
 * settings. Slides depend on the master pass: each finds its master by comparing references
 * against the `masters` list, and takes its background size from the first master's page size. One
 * CurrentDate, one TextLayoutCache and `deck.warnings` are shared by every page. A UNO failure
 * while walking a master's shapes, or anywhere in a slide, is rethrown as a RuntimeException whose
 * message names that page.
 */
#include <chrono>
#include <thread>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XMasterPageTarget.hpp>
#include <com/sun/star/drawing/XMasterPagesSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/presentation/AnimationSpeed.hpp>
#include <com/sun/star/presentation/XPresentationPage.hpp>
#include <com/sun/star/presentation/XPresentationSupplier.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include "office/ObjectModelValues.h"
#include "office/libreoffice/reader/CurrentDate.h"
#include "office/libreoffice/reader/UnoProps.h"
#include "office/libreoffice/reader/Walk.h"
#include "office/snapshot/EffectCodes.h"

namespace lv::office::reader {

using namespace css;
using Props = uno::Reference<beans::XPropertySet>;

namespace {

// LibreOffice's AutoLayout to PpSlideLayout.
int32_t LayoutOf(sal_Int16 layout) {
    // Codes not listed here, such as 21 or 31, fall to the default and read as 2, the same as
    // codes 1 and 32.
    switch (layout) {
        case 0:
            return 1;  // title
        case 1:
            return 2;  // title, content
        case 2:
            return 8;  // chart
        case 3:
            return 3;  // two columns
        case 4:
            return 5;  // text, chart
        case 5:
            return 7;  // organisation chart
        case 6:
            return 9;  // text, clip art
        case 7:
            return 6;  // chart, text
        case 8:
            return 4;  // table
        case 9:
            return 10;  // clip art, text
        case 10:
            return 13;  // text, object
        case 11:
            return 16;  // object
        case 12:
            return 21;  // text, two objects
        case 13:
            return 14;  // object, text
        case 14:
            return 19;  // object over text
        case 15:
            return 22;  // two objects, text
        case 16:
            return 23;  // two objects over text
        case 17:
            return 20;  // text over object
        case 18:
            return 24;  // four objects
        case 19:
            return 11;  // title only
        case 20:
            return 12;  // blank
        case 27:
            return 28;  // vertical title, vertical text over vertical text
        case 28:
            return 27;  // vertical title, vertical text
        case 29:
            return 25;  // vertical text
        case 30:
            return 26;  // clip art, vertical text
        case 32:
            return 2;  // centred text
        default:
            return 2;
    }
}

// A page's footer, date, number and header. A current date the page shows has the text
// the page shows now, written in the language of its master's date field (looked up only
// then: most pages show no date).
void ReadHeadersFooters(const Props& page, const uno::Reference<drawing::XDrawPage>& master,
                        CurrentDate& today, snapshot::HeadersFootersRecord& record) {
    record.footer.visible = Tri(Prop<sal_Bool>(page, "IsFooterVisible", false));
    record.footer.text = PropText(page, "FooterText");
    const bool shown = Prop<sal_Bool>(page, "IsDateTimeVisible", false);
    record.dateAndTime.visible = Tri(shown);
    const bool fixed = Prop<sal_Bool>(page, "IsDateTimeFixed", false);
    // A fixed date keeps its stored text; a variable one is marked as following its format.
    record.dateAndTime.useFormat = Tri(!fixed);
    record.dateAndTime.format = Prop<sal_Int32>(page, "DateTimeFormat", 0);
    // Only a shown, non-fixed date is formatted now, and only then is DateFieldLocale(master)
    // evaluated; every other case copies the page's stored DateTimeText.
    record.dateAndTime.text = shown && !fixed
                                  ? today.Text(record.dateAndTime.format, DateFieldLocale(master))
                                  : PropText(page, "DateTimeText");
    record.slideNumber.visible = Tri(Prop<sal_Bool>(page, "IsPageNumberVisible", false));
    record.header.visible = Tri(Prop<sal_Bool>(page, "IsHeaderVisible", false));
    record.header.text = PropText(page, "HeaderText");
}

// The page's background as a page-sized rectangle whose fill is the background. It names
// its page (`index`: slides from 0, masters from -1 downwards) with an empty path, by
// which the office layer draws the page's background.
bool ReadBackground(const Props& page, int32_t index, float width, float height,
                    std::vector<snapshot::ShapeRecord>& out) {
    // A page whose Background is missing, or is not a property set, gets false and leaves `out`
    // untouched; WalkDeck reads that as "follows the master".
    Props background(Prop<uno::Reference<uno::XInterface>>(page, "Background"), uno::UNO_QUERY);
    if (!background.is())
        return false;
    snapshot::ShapeRecord shape;
    shape.name = "Background";
    shape.type = msoAutoShape;
    shape.autoShapeType = 1;
    shape.width = width;
    shape.height = height;
    shape.zOrderPosition = 0;
    shape.page = index;
    auto style = Prop<drawing::FillStyle>(background, "FillStyle", drawing::FillStyle_NONE);
    shape.fill.visible = Tri(style != drawing::FillStyle_NONE);
    // SOLID and any style not named here map to 1; ReadColorScheme takes a master's background
    // colour only for that value.
    shape.fill.type = style == drawing::FillStyle_GRADIENT ? 3
                      : style == drawing::FillStyle_HATCH  ? 2
                      : style == drawing::FillStyle_BITMAP ? 6
                                                           : 1;
    shape.fill.foreColor.rgb = Bgr(Prop<sal_Int32>(background, "FillColor", 0xFFFFFF));
    if (style == drawing::FillStyle_NONE)
        shape.fill.foreColor.rgb = 0xFFFFFF;  // an unfilled page shows white
    shape.fill.backColor.rgb = 0xFFFFFF;
    // Replaces whatever `out` held with this single shape.
    out = {shape};
    return true;
}

snapshot::TransitionRecord ReadTransition(const Props& page, bool ooxml) {
    snapshot::TransitionRecord t;
    // The same LibreOffice type and subtype can map to different codes depending on `ooxml`, which
    // WalkDeck sets from the load filter's name.
    t.entryEffect = snapshot::TransitionCode(
        Prop<sal_Int16>(page, "TransitionType", 0), Prop<sal_Int16>(page, "TransitionSubtype", 0),
        Prop<sal_Bool>(page, "TransitionDirection", true), ooxml);
    switch (
        Prop<presentation::AnimationSpeed>(page, "Speed", presentation::AnimationSpeed_MEDIUM)) {
        case presentation::AnimationSpeed_SLOW:
            t.speed = 1;
            break;
        case presentation::AnimationSpeed_FAST:
            t.speed = 3;
            break;
        default:
            t.speed = 2;
    }
    t.duration = static_cast<float>(Prop<double>(page, "TransitionDuration", 0));
    // Change: 0 on click, 1 automatically, 2 semi-automatically (an old .ppt's default,
    // which is no advance time).
    const sal_Int32 change = Prop<sal_Int32>(page, "Change", 0);
    // Only Change 1 advances on time; 0 and 2 both advance on click.
    t.advanceOnClick = Tri(change != 1);
    t.advanceOnTime = Tri(change == 1);
    // HighResDuration wins when present; otherwise the whole-second Duration is used. For example,
    // Change 1 with no HighResDuration and Duration 5 gives advanceTime 5.0; Change 2 with any
    // duration gives 0.
    double seconds = Prop<double>(page, "HighResDuration", -1);
    if (seconds < 0)
        seconds = Prop<sal_Int32>(page, "Duration", 0);
    t.advanceTime = change == 1 && seconds > 0 ? static_cast<float>(seconds) : 0.0f;
    t.hidden = Tri(!Prop<sal_Bool>(page, "Visible", true));
    const std::string sound = PropText(page, "Sound");
    if (!sound.empty()) {
        t.soundType = 2;
        t.soundName = sound;
    }
    t.loopSoundUntilNext = Tri(Prop<sal_Bool>(page, "LoopSound", false));
    return t;
}

// The colours a master draws in the scheme's roles, 0 where it draws none.
void ReadColorScheme(snapshot::MasterRecord& master) {
    // 0xFFFFFFFF marks a role not yet found, so a real black (0) from a run still counts as found.
    // Only roles 0, 1 and 3 are ever read from the master; the others always come from `defaults`.
    std::vector<uint32_t> colors(8, 0xFFFFFFFF);
    if (!master.background.empty() && master.background.front().fill.type == 1)
        colors[0] = master.background.front().fill.foreColor.rgb;
    for (const auto& shape : master.shapes) {
        const auto& paragraphs = shape.textFrame.paragraphs;
        if (paragraphs.empty() || paragraphs.front().runs.empty())
            continue;
        const uint32_t color = paragraphs.front().runs.front().font.color.rgb;
        // The first body and the first title shape whose first paragraph has a run win; later
        // placeholders of the same kind are ignored.
        if (shape.placeholderType == ppPlaceholderBody && colors[1] == 0xFFFFFFFF)
            colors[1] = color;
        if (shape.placeholderType == ppPlaceholderTitle && colors[3] == 0xFFFFFFFF)
            colors[3] = color;
    }
    const std::vector<uint32_t> defaults = {0xFFFFFF, 0x000000, 0x808080, 0x000000,
                                            0xCC9900, 0x339933, 0xFF0000, 0x999999};
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] == 0xFFFFFFFF)
            colors[i] = defaults[i];
    }
    master.colorScheme = colors;
}

bool HasSubtitle(const std::vector<snapshot::ShapeRecord>& shapes) {
    for (const auto& shape : shapes) {
        if (shape.placeholderType == ppPlaceholderSubtitle)
            return true;
    }
    return false;
}

// LibreOffice fills the animation tree of a PowerPoint 97 deck from an idle timer after
// loading: wait until the effect count has stayed the same for 150 ms (at most 2 s).
void WaitForImportedBuilds(const uno::Reference<drawing::XDrawPages>& pages) {
    using Clock = std::chrono::steady_clock;
    // Each poll counts effects on every slide again, so one poll costs a full pass over the deck.
    auto count = [&] {
        int32_t total = 0;
        for (sal_Int32 i = 0; i < pages->getCount(); ++i)
            total +=
                CountEffects(uno::Reference<uno::XInterface>(pages->getByIndex(i), uno::UNO_QUERY));
        return total;
    };
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    int32_t last = count();
    auto stableSince = Clock::now();
    // Polls every 30 ms. The count must stay unchanged for 150 ms, about five polls; any change
    // restarts that window. The 2 s deadline ends the wait even if the count keeps changing.
    while (Clock::now() < deadline && Clock::now() - stableSince < std::chrono::milliseconds(150)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const int32_t now = count();
        if (now != last) {
            last = now;
            stableSince = Clock::now();
        }
    }
}

}  // namespace

snapshot::DeckSnapshot WalkDeck(const uno::Reference<uno::XInterface>& document,
                                const uno::Reference<uno::XComponentContext>& context,
                                const WalkOptions& options) {
    snapshot::DeckSnapshot deck;
    CurrentDate today(options.services);
    TextLayoutCache textLayout;
    // Without a layout request, or in text-only mode, the cache keeps no services.
    if (options.textLayout && !options.textOnly)
        textLayout.services = options.services;
    // A document lacking draw pages or master pages throws here, before anything is read.
    uno::Reference<drawing::XDrawPagesSupplier> pagesSupplier(document, uno::UNO_QUERY_THROW);
    uno::Reference<drawing::XMasterPagesSupplier> mastersSupplier(document, uno::UNO_QUERY_THROW);
    uno::Reference<drawing::XDrawPages> pages = pagesSupplier->getDrawPages();
    uno::Reference<drawing::XDrawPages> masterPages = mastersSupplier->getMasterPages();

    std::string filter;
    uno::Reference<frame::XModel> model(document, uno::UNO_QUERY);
    if (model.is()) {
        // The filter name comes from the model's load arguments. Without a model, `filter` stays
        // empty: `ooxml` is false and no wait for imported builds happens.
        for (const auto& argument : model->getArgs()) {
            if (argument.Name == "FilterName") {
                rtl::OUString name;
                argument.Value >>= name;
                filter = Utf8(name);
            }
        }
    }
    const bool ooxml = filter.find("2007 XML") != std::string::npos;
    uno::Reference<document::XDocumentPropertiesSupplier> properties(document, uno::UNO_QUERY);
    if (properties.is() && properties->getDocumentProperties().is())
        deck.title = Utf8(properties->getDocumentProperties()->getTitle());
    // Only filters whose name contains "97" get the wait, and text-only reads skip it because they
    // do not walk builds.
    if (filter.find("97") != std::string::npos && !options.textOnly)
        WaitForImportedBuilds(pages);

    // The masters.
    std::vector<uno::Reference<drawing::XDrawPage>> masters;
    const sal_Int32 masterCount = masterPages->getCount();
    deck.masters.reserve(static_cast<size_t>(masterCount));
    for (sal_Int32 m = 0; m < masterCount; ++m) {
        uno::Reference<drawing::XDrawPage> page(masterPages->getByIndex(m), uno::UNO_QUERY_THROW);
        // Pushed before the text-only `continue`, so `masters`, `deck.masters` and `masterPages`
        // stay index-aligned for the slides' master lookup and the final text-layout loop.
        masters.push_back(page);
        Props props(page, uno::UNO_QUERY);
        deck.masters.emplace_back();
        snapshot::MasterRecord& master = deck.masters.back();
        uno::Reference<container::XNamed> named(page, uno::UNO_QUERY);
        if (named.is())
            master.name = Utf8(named->getName());
        // These defaults apply only when the page has no Width or Height property.
        master.width = Points(Prop<sal_Int32>(props, "Width", 25400));
        master.height = Points(Prop<sal_Int32>(props, "Height", 19050));
        // A reader of the deck's text is given the slides' own text, not the masters'.
        if (options.textOnly)
            continue;
        PageWalk walk;
        walk.context = context;
        walk.document = document;
        // Masters are numbered -1, -2, … (m = 0 gives -1, m = 2 gives -3), so they never collide
        // with slide pages numbered from 0.
        walk.page = -1 - m;
        walk.outlines = !options.textOnly;
        walk.warnings = &deck.warnings;
        try {
            WalkShapes(uno::Reference<drawing::XShapes>(page, uno::UNO_QUERY_THROW), walk, {},
                       master.shapes);
        } catch (const uno::Exception& e) {
            throw uno::RuntimeException("master \"" + named->getName() + "\": " + e.Message);
        }
        // The return value is ignored; a master without a background keeps an empty `background`
        // vector.
        ReadBackground(props, -1 - m, master.width, master.height, master.background);
        ReadHeadersFooters(props, page, today, master.headersFooters);
        // Must follow WalkShapes and ReadBackground, since it reads the shapes' run colours and
        // the background fill.
        ReadColorScheme(master);
    }
    if (!deck.masters.empty()) {
        // The deck takes its slide size from the first master only; with no masters, slideWidth
        // and slideHeight keep their defaults.
        deck.slideWidth = deck.masters.front().width;
        deck.slideHeight = deck.masters.front().height;
    }

    // The slides.
    const sal_Int32 slideCount = pages->getCount();
    deck.slides.reserve(static_cast<size_t>(slideCount));
    for (sal_Int32 s = 0; s < slideCount; ++s) {
        try {
            uno::Reference<drawing::XDrawPage> page(pages->getByIndex(s), uno::UNO_QUERY_THROW);
            Props props(page, uno::UNO_QUERY);
            deck.slides.emplace_back();
            snapshot::SlideRecord& slide = deck.slides.back();
            // Both are 1-based; for example s = 0 gives index 1 and ID 256.
            slide.slideIndex = slide.slideNumber = s + 1;
            // No slide identifiers in LibreOffice: the position at reading, numbered as
            // PowerPoint numbers new slides (from 256).
            slide.slideID = 255 + s + 1;
            uno::Reference<container::XNamed> named(page, uno::UNO_QUERY);
            if (named.is())
                slide.name = Utf8(named->getName());
            // A page without a Layout property reads as 20, which LayoutOf turns into 12.
            const sal_Int16 layout = Prop<sal_Int16>(props, "Layout", 20);
            slide.layout = LayoutOf(layout);
            uno::Reference<drawing::XMasterPageTarget> target(page, uno::UNO_QUERY);
            if (target.is()) {
                uno::Reference<drawing::XDrawPage> master = target->getMasterPage();
                // There is no break, so if one master page appears twice the last index wins; a
                // master not found leaves `slide.master` at its default.
                for (size_t m = 0; m < masters.size(); ++m) {
                    if (masters[m] == master)
                        slide.master = static_cast<int32_t>(m);
                }
            }
            slide.displayMasterShapes =
                Tri(Prop<sal_Bool>(props, "IsBackgroundObjectsVisible", true));
            PageWalk walk;
            walk.context = context;
            walk.document = document;
            walk.page = s;
            // Only the imported layout code 0 marks the walk as a title slide; a layout changed by
            // the subtitle check below does not.
            walk.titleSlide = layout == 0;
            walk.hyperlinks = &slide.hyperlinks;
            walk.outlines = !options.textOnly;
            walk.warnings = &deck.warnings;
            WalkShapes(uno::Reference<drawing::XShapes>(page, uno::UNO_QUERY_THROW), walk, {},
                       slide.shapes);
            // For example, a slide imported with layout 1 that has a subtitle placeholder ends
            // with layout 1 and its title placeholder turned into a centre title.
            if (layout != 0 && HasSubtitle(slide.shapes)) {
                // A title and a subtitle make a title slide whatever layout number the
                // import gave it.
                slide.layout = 1;
                for (auto& shape : slide.shapes) {
                    if (shape.placeholderType == ppPlaceholderTitle)
                        shape.placeholderType = ppPlaceholderCenterTitle;
                }
            }
            // Click links gathered during the shape walk are appended after the shapes' own
            // hyperlinks.
            slide.hyperlinks.insert(slide.hyperlinks.end(), walk.clickLinks.begin(),
                                    walk.clickLinks.end());
            // Builds are read after the shape walk, with the same `walk`.
            if (!options.textOnly)
                WalkBuilds(page, walk);
            ReadTextLayout(uno::Reference<drawing::XShapes>(page, uno::UNO_QUERY), textLayout,
                           slide.shapes, deck.warnings, "slide " + std::to_string(s + 1));
            // A page has a background of its own when its Background property is set.
            std::vector<snapshot::ShapeRecord> background;
            const bool own =
                ReadBackground(props, s, deck.slideWidth, deck.slideHeight, background);
            slide.followMasterBackground = Tri(!own);
            if (own)
                slide.background = background;
            slide.transition = ReadTransition(props, ooxml);
            // A negative `slide.master` becomes a huge size_t and fails the bounds check, so the
            // page then gets a null master.
            const size_t m = static_cast<size_t>(slide.master);
            ReadHeadersFooters(props, m < masters.size() ? masters[m] : nullptr, today,
                               slide.headersFooters);
            uno::Reference<presentation::XPresentationPage> presentationPage(page, uno::UNO_QUERY);
            if (presentationPage.is()) {
                uno::Reference<drawing::XDrawPage> notes = presentationPage->getNotesPage();
                if (notes.is()) {
                    PageWalk notesWalk;
                    notesWalk.document = document;
                    notesWalk.page = s;
                    notesWalk.shapeLinks = false;
                    notesWalk.warnings = &deck.warnings;
                    WalkShapes(uno::Reference<drawing::XShapes>(notes, uno::UNO_QUERY_THROW),
                               notesWalk, {-1}, slide.notesShapes);
                }
            }
        } catch (const uno::Exception& e) {
            // Any UNO failure in a slide is rethrown with its 1-based number, so reading stops at
            // the first bad slide.
            throw uno::RuntimeException("slide " + rtl::OUString::number(s + 1) + ": " + e.Message);
        }
    }

    // The masters' text as laid out (their fields drawn as the master shows them).
    for (size_t m = 0; m < masters.size(); ++m) {
        // Runs for every master, including in text-only mode, where master shapes were never
        // walked and so stay empty.
        ReadTextLayout(uno::Reference<drawing::XShapes>(masters[m], uno::UNO_QUERY), textLayout,
                       deck.masters[m].shapes, deck.warnings,
                       "master \"" + deck.masters[m].name + "\"");
    }

    // Masters: the first slide's is the slide master; the first title slide's, when it
    // differs, the title master.
    deck.slideMaster =
        deck.slides.empty() ? (deck.masters.empty() ? -1 : 0) : deck.slides.front().master;
    for (const auto& slide : deck.slides) {
        // Only the first slide with layout 1 is examined; if it shares the slide master,
        // `titleMaster` stays unset.
        if (slide.layout == 1) {
            if (slide.master != deck.slideMaster)
                deck.titleMaster = slide.master;
            break;
        }
    }

    // The show.
    deck.slideShowSettings.endingSlide = slideCount;
    uno::Reference<presentation::XPresentationSupplier> show(document, uno::UNO_QUERY);
    if (show.is()) {
        Props settings(show->getPresentation(), uno::UNO_QUERY);
        deck.slideShowSettings.loopUntilStopped = Tri(Prop<sal_Bool>(settings, "IsEndless", false));
        const std::string first = PropText(settings, "FirstPage");
        // Matching is by page name with no break, so when names repeat the last matching slide
        // wins; an empty FirstPage leaves startingSlide unchanged.
        for (const auto& slide : deck.slides) {
            if (!first.empty() && slide.name == first)
                deck.slideShowSettings.startingSlide = slide.slideIndex;
        }
        if (!PropText(settings, "CustomShow").empty())
            deck.slideShowSettings.rangeType = 3;  // ppShowNamedSlideShow
    }
    return deck;
}

}  // namespace lv::office::reader
