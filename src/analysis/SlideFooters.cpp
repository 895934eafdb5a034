#include "analysis/SlideFooters.h"

#include <algorithm>
#include <cstdio>

#include "analysis/FontRegistry.h"
#include "office/ObjectModelValues.h"
#include "office/snapshot/DeckSnapshot.h"

namespace lv {

namespace {

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

std::string Printed(const char* format, int a, int b, int c) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string DateText(int style, const std::tm& when) {
    const int day = when.tm_mday, month = when.tm_mon + 1, year = when.tm_year + 1900;
    const std::string monthName = kMonths[(when.tm_mon % 12 + 12) % 12];
    const std::string dayName = kDays[(when.tm_wday % 7 + 7) % 7];
    switch (style) {
        case 0:
            return "";
        case 3:  // the long system date
        case 9:
            return dayName + ", " + monthName + Printed(" %d, %d", day, year, 0);
        case 4:
            return Printed("%02d/%02d/%02d", month, day, year % 100);
        case 5:
            return Printed("%02d/%02d/%d", month, day, year);
        case 6:
            return monthName.substr(0, 3) + Printed(" %d, %d", day, year, 0);
        case 7:
            return monthName + Printed(" %d, %d", day, year, 0);
        case 8:
            return dayName.substr(0, 3) + ", " + monthName + Printed(" %d, %d", day, year, 0);
        default:  // the short system date
            return Printed("%d/%d/%02d", month, day, year % 100);
    }
}

std::string TimeText(int style, const std::tm& when) {
    const int hour = when.tm_hour, minute = when.tm_min, second = when.tm_sec;
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const std::string half = hour < 12 ? " AM" : " PM";
    switch (style) {
        case 0:
            return "";
        case 3:
            return Printed("%02d:%02d", hour, minute, 0);
        case 4:
            return Printed("%02d:%02d:%02d", hour, minute, second);
        case 5:
            return Printed("%02d:%02d:%02d.00", hour, minute, second);
        case 6:
        case 9:
            return Printed("%d:%02d", hour12, minute, 0) + half;
        case 8:
        case 11:
            return Printed("%d:%02d:%02d.00", hour12, minute, second) + half;
        default:  // the system's and the standard time, with seconds
            return Printed("%d:%02d:%02d", hour12, minute, second) + half;
    }
}

// Gives a field run the text `value`, placed by its own width within the box of the text
// it replaces, as its paragraph aligns; its characters are registered with its font.
void ReplaceRun(PresentationModel& model, TextRunInfo& run, int alignment,
                const std::string& value) {
    if (run.BoundWidth <= 0 && !run.advances.empty()) {
        for (float advance : run.advances)
            run.BoundWidth += advance;
    }
    run.Text = value;
    run.Length = static_cast<int>(value.size());
    run.advances.clear();
    run.placeByWidth = alignment >= 1 && alignment <= 3 ? alignment : 1;
    RegisterText(model, run.Font.Name, run.Font.Bold, run.Font.Italic, value);
}

// Replaces the text of every field run of `shape` by `value`; returns whether it had one.
bool ReplaceFields(PresentationModel& model, ShapeInfo& shape, const std::string& value) {
    bool replaced = false;
    for (ParagraphInfo& paragraph : shape.TextFrame.paragraphs) {
        const int alignment = paragraph.ParagraphFormat.Alignment;
        for (TextRunInfo& run : paragraph.runs) {
            if (run.field == 0)
                continue;
            ReplaceRun(model, run, alignment, value);
            replaced = true;
        }
    }
    if (replaced)
        shape.TextFrame.HasText = value.empty() ? 0 : office::msoTrue;
    return replaced;
}

// The date a slide shows: its text, or a current date in its format when the office gave
// no text.
std::string DateOf(const SlideInfo& slide, const std::tm& now) {
    const HeaderFooterInfo& date = slide.HeadersFooters.DateAndTime;
    return date.UseFormat != 0 && date.Text.empty() ? FormatDateTime(date.Format, now) : date.Text;
}

// Whether `shape` (or a member of it) shows a field the page fills in.
bool HasPageFields(const ShapeInfo& shape) {
    for (const ParagraphInfo& paragraph : shape.TextFrame.paragraphs) {
        for (const TextRunInfo& run : paragraph.runs) {
            if (run.field != 0 && run.fieldKind != office::snapshot::kFieldOther)
                return true;
        }
    }
    for (const ShapeInfo& child : shape.children) {
        if (HasPageFields(child))
            return true;
    }
    return false;
}

// Fills the fields of `shape` and its members that the page fills in with the slide's
// values: its number, its footer and header texts and its date, whether or not the
// slide shows its footer items (those settings govern the placeholders alone).
void FillPageFields(PresentationModel& model, ShapeInfo& shape, const SlideInfo& slide,
                    const std::tm& now) {
    for (ParagraphInfo& paragraph : shape.TextFrame.paragraphs) {
        const int alignment = paragraph.ParagraphFormat.Alignment;
        for (TextRunInfo& run : paragraph.runs) {
            if (run.field == 0)
                continue;
            switch (run.fieldKind) {
                case office::snapshot::kFieldSlideNumber:
                    ReplaceRun(model, run, alignment, std::to_string(slide.SlideNumber));
                    break;
                case office::snapshot::kFieldFooter:
                    ReplaceRun(model, run, alignment, slide.HeadersFooters.Footer.Text);
                    break;
                case office::snapshot::kFieldHeader:
                    ReplaceRun(model, run, alignment, slide.HeadersFooters.Header.Text);
                    break;
                case office::snapshot::kFieldDateTime:
                    ReplaceRun(model, run, alignment, DateOf(slide, now));
                    break;
                default:
                    break;
            }
        }
    }
    for (ShapeInfo& child : shape.children)
        FillPageFields(model, child, slide, now);
}

// The value `slide` shows in a placeholder of this type; false when it shows none.
bool ValueOf(const SlideInfo& slide, int placeholderType, const std::tm& now, std::string& value) {
    const HeadersFootersInfo& items = slide.HeadersFooters;
    switch (placeholderType) {
        case office::ppPlaceholderFooter:
            value = items.Footer.Text;
            return items.Footer.Visible != 0;
        case office::ppPlaceholderSlideNumber:
            value = std::to_string(slide.SlideNumber);
            return items.SlideNumber.Visible != 0;
        case office::ppPlaceholderDate:
            value = DateOf(slide, now);
            return items.DateAndTime.Visible != 0;
        default:
            return false;
    }
}

}  // namespace

std::string FormatDateTime(int format, const std::tm& when) {
    const std::string date = DateText(format & 0x0F, when);
    const std::string time = TimeText((format >> 4) & 0x0F, when);
    if (date.empty() || time.empty())
        return date + time;
    return date + " " + time;
}

void AddSlideFooters(PresentationModel& model, const std::tm& now) {
    for (SlideInfo& slide : model.slides) {
        for (ShapeInfo& shape : slide.Shapes) {
            // The slide's own number placeholders (PowerPoint's decks keep them on the
            // slide); in any other text, the fields the page fills in.
            if (shape.Type == office::msoPlaceholder &&
                shape.placeholderType == office::ppPlaceholderSlideNumber)
                ReplaceFields(model, shape, std::to_string(slide.SlideNumber));
            else
                FillPageFields(model, shape, slide, now);
        }
        const MasterInfo* master = FindMaster(model, slide.masterName);
        if (!master || slide.DisplayMasterShapes == 0)
            continue;
        std::vector<ShapeInfo> shown;
        for (const ShapeInfo& shape : master->Shapes) {
            if (shape.Type != office::msoPlaceholder) {
                // A master's text showing the page's number (or footer, ...) shows each
                // slide's own.
                if (HasPageFields(shape)) {
                    shown.push_back(shape);
                    FillPageFields(model, shown.back(), slide, now);
                }
                continue;
            }
            std::string value;
            if (!ValueOf(slide, shape.placeholderType, now, value) || value.empty())
                continue;
            ShapeInfo copy = shape;
            ReplaceFields(model, copy, value);
            shown.push_back(std::move(copy));
        }
        slide.Shapes.insert(slide.Shapes.begin(), shown.begin(), shown.end());
    }
    // Those texts now lie on the slides: the masters' pictures leave out their prompts.
    auto leaveOut = [](MasterInfo& master) {
        auto& shapes = master.Shapes;
        shapes.erase(std::remove_if(shapes.begin(), shapes.end(),
                                    [](const ShapeInfo& shape) {
                                        return shape.Type != office::msoPlaceholder &&
                                               HasPageFields(shape);
                                    }),
                     shapes.end());
    };
    leaveOut(model.SlideMaster);
    leaveOut(model.TitleMaster);
    for (MasterInfo& master : model.masters)
        leaveOut(master);
}

}  // namespace lv
