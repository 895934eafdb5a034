/*
 * Reads a text object into a TextFrameRecord, paragraph by paragraph and, inside each paragraph,
 * portion by portion. Each paragraph gets its format and bullet, and each portion becomes a run
 * with its font, language, field kind and hyperlink. Only the first paragraph supplies the frame's
 * tab stops and ruler levels. Positions count UTF-16 units from 1, and each paragraph end takes
 * one unit, so run and paragraph starts agree with the office's character numbering. The character
 * properties come in one batched call per portion, and their indices must match the order of
 * kCharNames.
 */
#include <algorithm>

#include <com/sun/star/awt/FontDescriptor.hpp>
#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/style/LineSpacingMode.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/style/TabAlign.hpp>
#include <com/sun/star/style/TabStop.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include "office/libreoffice/reader/UnoProps.h"
#include "office/libreoffice/reader/Walk.h"
#include "office/snapshot/LanguageIds.h"
#include "office/snapshot/ShapeKinds.h"

namespace lv::office::reader {

using namespace css;

namespace {

using Props = uno::Reference<beans::XPropertySet>;

// The character properties read from every portion, in one call.
const char* const kCharNames[] = {
    "CharColor",  "CharEscapement",  "CharFontName",      "CharHeight",    "CharPosture",
    "CharRelief", "CharShadowed",    "CharUnderline",     "CharWeight",    "TextPortionType",
    "CharLocale", "CharLocaleAsian", "CharLocaleComplex", "CharStrikeout",
};
constexpr sal_Int32 kLocales = 10;  // the Western, Asian and Complex locales follow
// Index of "CharStrikeout" in kCharNames; it sits after the three locales, so it cannot follow the
// kLocales arithmetic.
constexpr sal_Int32 kStrikeout = 13;

// Turns the ASCII names into the sequence getPropertyValues expects, keeping their order so that
// result indices line up with kCharNames.
uno::Sequence<rtl::OUString> Names(const char* const* names, size_t count) {
    uno::Sequence<rtl::OUString> sequence(static_cast<sal_Int32>(count));
    for (size_t i = 0; i < count; ++i)
        sequence.getArray()[i] = rtl::OUString::createFromAscii(names[i]);
    return sequence;
}

// Gives the fallback when the index is past the end of the values or when the Any does not hold a
// T, so a portion that lacks a property still yields a value.
template <class T>
T Value(const uno::Sequence<uno::Any>& values, sal_Int32 index, T fallback = T()) {
    T value;
    if (index < values.getLength() && (values[index] >>= value))
        return value;
    return fallback;
}

// `v` is indexed in kCharNames order. Example: colour 0x80FF0000 gives rgb from 0xFF0000 and
// transparency 128/255, about 0.50. Escapement 33 marks superscript with baselineOffset 0.33. A
// missing height falls back to 18, and a missing weight falls back to the normal 100, which is not
// bold.
snapshot::FontRecord FontOf(const uno::Sequence<uno::Any>& v) {
    snapshot::FontRecord font;
    // The colour's high byte is its transparency (0 opaque, 255 clear); all bits set is
    // the automatic colour.
    const sal_Int32 color = Value<sal_Int32>(v, 0, -1);
    if (color != -1) {
        font.color.rgb = Bgr(color & 0xFFFFFF);
        font.transparency = static_cast<float>((static_cast<uint32_t>(color) >> 24) / 255.0);
    }
    const sal_Int16 escapement = Value<sal_Int16>(v, 1, 0);
    // A negative escapement is subscript and zero is neither, so both flags come out false for
    // ordinary text.
    font.superscript = Tri(escapement > 0);
    font.subscript = Tri(escapement < 0);
    font.baselineOffset = escapement / 100.0f;
    font.name = Utf8(Value<rtl::OUString>(v, 2));
    font.size = Value<float>(v, 3, 18.0f);
    const auto posture = Value<awt::FontSlant>(v, 4, awt::FontSlant_NONE);
    font.italic = Tri(posture == awt::FontSlant_ITALIC || posture == awt::FontSlant_OBLIQUE);
    font.emboss = Tri(Value<sal_Int16>(v, 5, 0) == 1);
    font.shadow = Tri(Value<sal_Bool>(v, 6, false));
    font.underlineStyle = Value<sal_Int16>(v, 7, 0);
    font.underline = Tri(font.underlineStyle != 0);
    font.strikeout = Value<sal_Int16>(v, kStrikeout, 0);
    font.bold = Tri(Value<float>(v, 8, 100.0f) >= awt::FontWeight::SEMIBOLD);
    return font;
}

// The run's language: the locale the office gives the script its text is written in.
int32_t LanguageOf(const uno::Sequence<uno::Any>& v, const std::string& text) {
    lang::Locale locale;
    // Digits, spaces and punctuation alone are written in the Western locale.
    const int32_t script = std::max<int32_t>(snapshot::ScriptOfText(text), 1);
    // A locale that cannot be extracted yields language 0.
    if (!(v[kLocales + script - 1] >>= locale))
        return 0;
    // A tag the office cannot split into language and country travels whole in Variant.
    if (locale.Language == "qlt")
        return snapshot::LanguageIdOfTag(Utf8(locale.Variant));
    // Example: Language "en" with Country "US" becomes the tag "en-US"; an empty Country leaves
    // just "en".
    std::string tag = Utf8(locale.Language);
    if (!locale.Country.isEmpty())
        tag += "-" + Utf8(locale.Country);
    return snapshot::LanguageIdOfTag(tag);
}

// Which of the fields a page fills with its own values `field` is.
int32_t FieldKindOf(const uno::Reference<uno::XInterface>& field) {
    uno::Reference<lang::XServiceInfo> info(field, uno::UNO_QUERY);
    if (!info.is())
        return snapshot::kFieldOther;
    // The services are tried in this order and the first one supported wins; fields matching none,
    // or objects without service info, are kFieldOther.
    const std::pair<const char*, int32_t> kinds[] = {
        {"com.sun.star.text.textfield.PageNumber", snapshot::kFieldSlideNumber},
        {"com.sun.star.presentation.textfield.Footer", snapshot::kFieldFooter},
        {"com.sun.star.presentation.textfield.Header", snapshot::kFieldHeader},
        {"com.sun.star.presentation.textfield.DateTime", snapshot::kFieldDateTime},
    };
    for (const auto& [service, kind] : kinds) {
        if (info->supportsService(rtl::OUString::createFromAscii(service)))
            return kind;
    }
    return snapshot::kFieldOther;
}

// UTF-16 length, as the object model counts characters.
int32_t Units(const rtl::OUString& text) {
    // Characters outside the BMP count as two units here. An emoji therefore lengthens a run by 2,
    // which keeps positions in step with the object model.
    return text.getLength();
}

// Maps ParaAdjust to 1 to 4: right gives 3, block and stretch both give 4, center gives 2, and
// left or any unknown value gives 1.
int32_t AlignmentOf(sal_Int16 adjust) {
    switch (static_cast<style::ParagraphAdjust>(adjust)) {
        case style::ParagraphAdjust_RIGHT:
            return 3;
        case style::ParagraphAdjust_BLOCK:
        case style::ParagraphAdjust_STRETCH:
            return 4;
        case style::ParagraphAdjust_CENTER:
            return 2;
        default:
            return 1;
    }
}

// PpNumberedBulletStyle of a numbering type with its prefix and suffix.
int32_t NumberedStyle(sal_Int16 type, const std::string& prefix, const std::string& suffix) {
    // Only the prefix is checked for the parenthesised-both-sides forms, so "(" wins whatever the
    // suffix is. Example: type 3 with "(" gives 4, with only ")" gives 5, and otherwise 6.
    const bool both = prefix == "(";
    const bool paren = suffix == ")";
    const bool plain = suffix.empty();
    switch (type) {
        case 0:
            return both ? 10 : paren ? 11 : 1;  // A
        case 1:
            return both ? 8 : paren ? 9 : 0;  // a
        case 2:
            return both ? 14 : paren ? 15 : 7;  // I
        case 3:
            return both ? 4 : paren ? 5 : 6;  // i
        default:
            // Every other numbering type takes the arabic styles. A "." suffix gives 3, while an
            // empty suffix gives 13.
            return both ? 12 : paren ? 2 : plain ? 13 : 3;  // 1
    }
}

void ReadBullet(const Props& paragraph, sal_Int16 level, bool numbered,
                snapshot::ParagraphRecord& record, const snapshot::FontRecord& textFont,
                std::vector<snapshot::RulerLevelRecord>* ruler) {
    auto& bullet = record.format.bullet;
    uno::Reference<container::XIndexAccess> rules(
        Prop<uno::Reference<container::XIndexAccess>>(paragraph, "NumberingRules"));
    // Without rules, or with a level outside them, the bullet record keeps whatever defaults it
    // already had.
    if (!rules.is() || level < 0 || level >= rules->getCount())
        return;
    uno::Sequence<beans::PropertyValue> rule;
    rules->getByIndex(level) >>= rule;
    sal_Int16 type = 5;  // NUMBER_NONE
    sal_Int32 character = 0;
    awt::FontDescriptor font;
    bool hasFont = false;
    sal_Int16 relativeSize = 100, startWith = 1;
    sal_Int32 color = -1;
    std::string prefix, suffix;
    // Scans the level's property list by name and ignores names it does not know. Values that fail
    // to extract keep the defaults set above.
    for (const auto& item : rule) {
        if (item.Name == "NumberingType") {
            item.Value >>= type;
        } else if (item.Name == "BulletChar") {
            rtl::OUString text;
            item.Value >>= text;
            sal_Int32 index = 0;
            if (!text.isEmpty())
                character = static_cast<sal_Int32>(text.iterateCodePoints(&index));
        } else if (item.Name == "BulletFont") {
            hasFont = item.Value >>= font;
        } else if (item.Name == "BulletRelSize") {
            item.Value >>= relativeSize;
        } else if (item.Name == "BulletColor") {
            item.Value >>= color;
        } else if (item.Name == "StartWith") {
            item.Value >>= startWith;
        } else if (item.Name == "Prefix") {
            rtl::OUString text;
            item.Value >>= text;
            prefix = Utf8(text);
        } else if (item.Name == "Suffix") {
            rtl::OUString text;
            item.Value >>= text;
            suffix = Utf8(text);
        }
    }
    // The bullet starts as a copy of the text font. useTextFont stays -1 unless the rule names a
    // font, and then it records whether that name equals the text's font name.
    bullet.font = textFont;
    bullet.useTextFont = -1;
    if (hasFont && !font.Name.isEmpty()) {
        bullet.font.name = Utf8(font.Name);
        bullet.useTextFont = Tri(bullet.font.name == textFont.name);
    }
    // BulletColor's default of -1, and any negative value, means the bullet takes the text colour.
    bullet.useTextColor = Tri(color < 0);
    if (color >= 0)
        bullet.font.color.rgb = Bgr(color);
    // The size is a percentage; for example, 75 becomes 0.75.
    bullet.relativeSize = relativeSize / 100.0f;
    bullet.startValue = startWith;
    // A level with a rule still shows no bullet unless the paragraph is numbered. Then the type is
    // 0 while the character or style is still recorded.
    const bool visible = numbered && type != 5;
    bullet.visible = Tri(visible);
    if (type == 6) {  // CHAR_SPECIAL
        bullet.type = visible ? 1 : 0;
        bullet.character = snapshot::BulletCharacter(character, bullet.font.name);
    } else if (type == 8) {  // BITMAP
        bullet.type = visible ? 3 : 0;
    } else if (type != 5) {
        bullet.type = visible ? 2 : 0;
        bullet.style = NumberedStyle(type, prefix, suffix);
    }
    (void)ruler;
}

}  // namespace

void WalkText(const uno::Reference<text::XText>& text, snapshot::TextFrameRecord& frame,
              std::vector<snapshot::HyperlinkRecord>* links) {
    uno::Reference<container::XEnumerationAccess> access(text, uno::UNO_QUERY);
    if (!access.is())
        return;
    // Built once on the first call and shared by every later call and portion.
    static const uno::Sequence<rtl::OUString> charNames =
        Names(kCharNames, sizeof kCharNames / sizeof *kCharNames);
    uno::Reference<container::XEnumeration> paragraphs = access->createEnumeration();
    // Paragraph starts are 1-based; each paragraph advances the position by its length plus one
    // for its end.
    int32_t position = 1;
    bool rulerRead = false;
    while (paragraphs->hasMoreElements()) {
        uno::Reference<text::XTextRange> paragraph(paragraphs->nextElement(), uno::UNO_QUERY);
        if (!paragraph.is())
            continue;
        Props props(paragraph, uno::UNO_QUERY);
        frame.paragraphs.emplace_back();
        snapshot::ParagraphRecord& record = frame.paragraphs.back();
        record.start = position;
        uno::Any levelValue;
        // Getting NumberingLevel can throw. The paragraph then counts as having no level, sits at
        // indent level 1, and cannot be numbered.
        try {
            levelValue = props->getPropertyValue("NumberingLevel");
        } catch (const uno::Exception&) {
        }
        sal_Int16 level = 0;
        const bool hasLevel = levelValue >>= level;
        record.indentLevel = level + 1;
        auto& format = record.format;
        format.alignment = AlignmentOf(Prop<sal_Int16>(props, "ParaAdjust", 0));
        // WritingMode2: RL_TB (1) is a right-to-left paragraph.
        format.textDirection = Prop<sal_Int16>(props, "WritingMode", 0) == 1 ? 2 : 1;
        style::LineSpacing spacing;
        // A proportional spacing is stored as a fraction with lineRuleWithin -1, so 150 becomes
        // 1.5. Any other mode is an absolute height converted with Points and lineRuleWithin 0.
        if (props->getPropertyValue("ParaLineSpacing") >>= spacing) {
            if (spacing.Mode == style::LineSpacingMode::PROP) {
                format.lineRuleWithin = -1;
                format.spaceWithin = spacing.Height / 100.0f;
            } else {
                format.lineRuleWithin = 0;
                format.spaceWithin = Points(spacing.Height);
            }
        }
        format.spaceBefore = Points(Prop<sal_Int32>(props, "ParaTopMargin", 0));
        format.spaceAfter = Points(Prop<sal_Int32>(props, "ParaBottomMargin", 0));
        // Tab stops and ruler levels are taken from the first paragraph only and stand for the
        // whole frame.
        if (!rulerRead) {
            rulerRead = true;
            uno::Sequence<style::TabStop> tabs;
            if (props->getPropertyValue("ParaTabStops") >>= tabs) {
                for (const auto& tab : tabs) {
                    snapshot::TabStopRecord stop;
                    stop.position = Points(tab.Position);
                    // Centre, right and decimal tabs map to 2, 3 and 4. Left and any other
                    // alignment map to 1.
                    stop.type = tab.Alignment == style::TabAlign_CENTER    ? 2
                                : tab.Alignment == style::TabAlign_RIGHT   ? 3
                                : tab.Alignment == style::TabAlign_DECIMAL ? 4
                                                                           : 1;
                    frame.tabStops.push_back(stop);
                }
            }
            // The ruler's levels: each outline level's indents from the numbering rules.
            uno::Reference<container::XIndexAccess> rules(
                Prop<uno::Reference<container::XIndexAccess>>(props, "NumberingRules"));
            // At most five outline levels are read, even when the rules hold more.
            for (sal_Int32 i = 0; rules.is() && i < rules->getCount() && i < 5; ++i) {
                uno::Sequence<beans::PropertyValue> rule;
                rules->getByIndex(i) >>= rule;
                sal_Int32 left = 0, first = 0;
                for (const auto& item : rule) {
                    if (item.Name == "LeftMargin")
                        item.Value >>= left;
                    else if (item.Name == "FirstLineOffset")
                        item.Value >>= first;
                }
                // The first value is the first line's indent and the second is the left margin.
                // Example: LeftMargin 1270 with FirstLineOffset -635 gives Points(635) and
                // Points(1270).
                frame.rulerLevels.push_back({Points(left + first), Points(left)});
            }
        }
        // The runs.
        uno::Reference<container::XEnumerationAccess> portionAccess(paragraph, uno::UNO_QUERY);
        rtl::OUString paragraphText;
        if (portionAccess.is()) {
            uno::Reference<container::XEnumeration> portions = portionAccess->createEnumeration();
            while (portions->hasMoreElements()) {
                uno::Reference<text::XTextRange> portion(portions->nextElement(), uno::UNO_QUERY);
                uno::Reference<beans::XMultiPropertySet> multi(portion, uno::UNO_QUERY);
                // A portion that lacks either interface is skipped entirely, so its text joins
                // neither the runs nor the paragraph text.
                if (!portion.is() || !multi.is())
                    continue;
                const uno::Sequence<uno::Any> values = multi->getPropertyValues(charNames);
                const rtl::OUString portionText = portion->getString();
                snapshot::RunRecord run;
                run.font = FontOf(values);
                run.text = Utf8(portionText);
                // The language is read only when the batch returned all three locale slots.
                if (values.getLength() > kLocales + 2)
                    run.languageId = LanguageOf(values, run.text);
                // The run starts after the units already collected in this paragraph. Example:
                // with the paragraph at 1 and an earlier portion "Hello ", the run starts at 7.
                run.start = position + Units(paragraphText);
                run.length = Units(portionText);
                // Index 9 is TextPortionType. Only field portions have their field object read for
                // a kind and a URL.
                if (Utf8(Value<rtl::OUString>(values, 9)) == "TextField") {
                    run.field = -1;
                    Props portionProps(portion, uno::UNO_QUERY);
                    const auto fieldObject =
                        Prop<uno::Reference<uno::XInterface>>(portionProps, "TextField");
                    Props field(fieldObject, uno::UNO_QUERY);
                    run.fieldKind = FieldKindOf(fieldObject);
                    const std::string url = PropText(field, "URL");
                    if (!url.empty()) {
                        run.url = url;
                        if (links) {
                            snapshot::HyperlinkRecord link;
                            // The URL is split at its first '#': what comes before is the address
                            // and what follows is the sub-address. A URL without '#' keeps
                            // everything as its address.
                            const size_t hash = url.find('#');
                            link.address = url.substr(0, hash);
                            if (hash != std::string::npos)
                                link.subAddress = url.substr(hash + 1);
                            link.textToDisplay = PropText(field, "Representation");
                            // A field with no Representation shows the portion's own text.
                            if (link.textToDisplay.empty())
                                link.textToDisplay = run.text;
                            links->push_back(link);
                        }
                    }
                }
                paragraphText += portionText;
                // Empty portions add no units and are dropped from the runs.
                if (run.length > 0)
                    record.runs.push_back(std::move(run));
            }
        }
        record.text = Utf8(paragraphText);
        record.length = Units(paragraphText);
        // Example: "Hi" starting at 1 places the next paragraph at 4.
        position += record.length + 1;  // the paragraph end
        // The bullet's base font is that of the first run. An empty paragraph uses a default
        // FontRecord.
        const snapshot::FontRecord textFont =
            record.runs.empty() ? snapshot::FontRecord{} : record.runs.front().font;
        // A paragraph counts as numbered only if it reported a level and NumberingIsNumber is
        // true.
        const bool numbered = hasLevel && Prop<sal_Bool>(props, "NumberingIsNumber", false);
        ReadBullet(props, level, numbered, record, textFont, nullptr);
    }
    // hasText is 0 unless some paragraph has text, in which case it becomes -1.
    frame.hasText = 0;
    for (const auto& paragraph : frame.paragraphs) {
        if (!paragraph.text.empty())
            frame.hasText = -1;
    }
}

}  // namespace lv::office::reader
