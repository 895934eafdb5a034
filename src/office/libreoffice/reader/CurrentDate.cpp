/*
 * Produces the text of a current date field. The constructor fixes the moment once, both as a
 * fraction of a day and as a day count from the number formats' null date, and sets up a
 * formatter. Text splits a DateTimeFormat into date and time styles, gets a number format key for
 * each from DateKey and TimeKey, and formats the stored numbers with it. If the formatter can't be
 * made, formatter_ stays empty and Text answers an empty string. DateFieldLocale finds the
 * language to pass to Text.
 */
#include "office/libreoffice/reader/CurrentDate.h"

#include <ctime>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/i18n/NumberFormatIndex.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/Date.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/NumberFormatsSupplier.hpp>
#include <com/sun/star/util/NumberFormatter.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>

#include "office/libreoffice/reader/UnoProps.h"

namespace lv::office::reader {

using namespace css;
namespace Index = i18n::NumberFormatIndex;

namespace {

// Days from 1 March of year 0 of the proleptic Gregorian calendar (any fixed origin will
// do: only differences are used).
int64_t DayNumber(int64_t year, int64_t month, int64_t day) {
    // Counting from March puts the leap day at the end of the year. An era of 400 years is 146097
    // days, and subtracting 399 first makes the division round down for negative years. Example:
    // 30 Dec 1899 gives 693899 and 1 Jan 1900 gives 693901, two days apart.
    if (month <= 2)
        year -= 1;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

}  // namespace

CurrentDate::CurrentDate(const uno::Reference<uno::XComponentContext>& services) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Example: 18:00:00 gives 64800 / 86400 = 0.75. It is taken before the services check, so the
    // moment is fixed even when no formatter follows.
    time_ = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
    if (!services.is())
        return;
    try {
        formats_ = util::NumberFormatsSupplier::createWithDefaultLocale(services);
        formatter_ = util::NumberFormatter::create(services);
        formatter_->attachNumberFormatsSupplier(formats_);
        // This null date is kept when the settings are missing or their NullDate isn't a Date.
        util::Date nullDate(30, 12, 1899);
        uno::Reference<beans::XPropertySet> settings = formats_->getNumberFormatSettings();
        if (settings.is())
            settings->getPropertyValue("NullDate") >>= nullDate;
        // Whole days only, since the time of day is kept apart in time_. Example: 1 Jan 1900
        // against the default null date gives 2.
        days_ =
            static_cast<double>(DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) -
                                DayNumber(nullDate.Year, nullDate.Month, nullDate.Day));
    } catch (const uno::Exception&) {
        // On any office error formatter_ is cleared, so Text answers empty.
        formatter_.clear();
    }
}

// The office's date styles: 1 the system's and 2 the short date, 3 the long one, then
// 4 "13.02.96", 5 "13.02.1996", 6 "13. Feb 1996", 7 "13. February 1996",
// 8 "Tue, 13. February 1996", 9 "Tuesday, 13. February 1996" (in the language's order).
int32_t CurrentDate::DateKey(int32_t style, const lang::Locale& locale) {
    // A formats object without XNumberFormatTypes throws here; Text catches the error.
    uno::Reference<util::XNumberFormatTypes> types(formats_->getNumberFormats(),
                                                   uno::UNO_QUERY_THROW);
    // Styles 1 and 2 share the short system date, and 3 and 9 the long one. Styles 10 to 15 fall
    // to the locale's standard date.
    switch (style) {
        case 1:
        case 2:
            return types->getFormatIndex(Index::DATE_SYSTEM_SHORT, locale);
        case 3:
        case 9:
            return types->getFormatIndex(Index::DATE_SYSTEM_LONG, locale);
        case 4:
            return types->getFormatIndex(Index::DATE_SYS_DDMMYY, locale);
        case 5:
            return types->getFormatIndex(Index::DATE_SYS_DDMMYYYY, locale);
        case 6:
            return types->getFormatIndex(Index::DATE_SYS_DMMMYYYY, locale);
        case 7:
            return types->getFormatIndex(Index::DATE_SYS_DMMMMYYYY, locale);
        case 8:
            return types->getFormatIndex(Index::DATE_SYS_NNDMMMMYYYY, locale);
        default:
            return types->getStandardFormat(util::NumberFormat::DATE, locale);
    }
}

// The office's time styles: 3 "13:05", 4 "13:05:09", 5 "13:05:09.00", 6 "1:05 PM",
// 7 "1:05:09 PM", 8 "01:05:09.00 PM"; the others the language's standard time.
int32_t CurrentDate::TimeKey(int32_t style, const lang::Locale& locale) {
    uno::Reference<util::XNumberFormats> formats = formats_->getNumberFormats();
    uno::Reference<util::XNumberFormatTypes> types(formats, uno::UNO_QUERY_THROW);
    // Styles 1, 2 and 9 to 15 get the locale's standard time.
    switch (style) {
        case 3:
            return types->getFormatIndex(Index::TIME_HHMM, locale);
        case 4:
            return types->getFormatIndex(Index::TIME_HHMMSS, locale);
        case 5:
            return types->getFormatIndex(Index::TIME_HH_MMSS00, locale);
        case 6:
            return types->getFormatIndex(Index::TIME_HHMMAMPM, locale);
        case 7:
            return types->getFormatIndex(Index::TIME_HHMMSSAMPM, locale);
        case 8: {
            // No built-in format: the office adds this English one, converted to the
            // language (once per language: adding it again fails).
            const std::string tag =
                Utf8(locale.Language + "-" + locale.Country + "-" + locale.Variant);
            auto known = addedKeys_.find(tag);
            if (known != addedKeys_.end())
                return known->second;
            const int32_t key =
                formats->addNewConverted("HH:MM:SS.00 AM/PM", lang::Locale("en", "US", ""), locale);
            addedKeys_[tag] = key;
            return key;
        }
        default:
            return types->getStandardFormat(util::NumberFormat::TIME, locale);
    }
}

std::string CurrentDate::Text(int32_t format, const lang::Locale& locale) {
    if (!formatter_.is())
        return "";
    // Example: format 0x32 gives date style 2 and time style 3, that is the short date, a space
    // and "13:05". With both styles 0 the text is empty.
    const int32_t dateStyle = format & 0x0F, timeStyle = (format >> 4) & 0x0F;
    try {
        rtl::OUString text;
        if (dateStyle != 0)
            text = formatter_->convertNumberToString(DateKey(dateStyle, locale), days_);
        if (timeStyle != 0) {
            const rtl::OUString time =
                formatter_->convertNumberToString(TimeKey(timeStyle, locale), time_);
            // A space separates date and time only when both are present.
            text = text.isEmpty() ? time : text + " " + time;
        }
        return Utf8(text);
    } catch (const uno::Exception&) {
        return "";
    }
}

lang::Locale DateFieldLocale(const uno::Reference<drawing::XDrawPage>& master) {
    if (!master.is())
        return {};
    for (sal_Int32 i = 0; i < master->getCount(); ++i) {
        uno::Reference<drawing::XShape> shape(master->getByIndex(i), uno::UNO_QUERY);
        // Only the first date placeholder shape on the master is examined; the answer comes from
        // it even when it has no text.
        if (!shape.is() || ServiceOf(shape) != "com.sun.star.presentation.DateTimeShape")
            continue;
        // The field's own language; the shape's when no field is found.
        uno::Reference<container::XEnumerationAccess> text(shape, uno::UNO_QUERY);
        if (text.is()) {
            auto paragraphs = text->createEnumeration();
            while (paragraphs->hasMoreElements()) {
                uno::Reference<container::XEnumerationAccess> paragraph(paragraphs->nextElement(),
                                                                        uno::UNO_QUERY);
                if (!paragraph.is())
                    continue;
                auto portions = paragraph->createEnumeration();
                while (portions->hasMoreElements()) {
                    uno::Reference<beans::XPropertySet> portion(portions->nextElement(),
                                                                uno::UNO_QUERY);
                    // The first portion that is a text field decides, in paragraph order.
                    if (PropText(portion, "TextPortionType") == "TextField")
                        return Prop<lang::Locale>(portion, "CharLocale");
                }
            }
        }
        // With no field found, the shape's own character language is used.
        return Prop<lang::Locale>(uno::Reference<beans::XPropertySet>(shape, uno::UNO_QUERY),
                                  "CharLocale");
    }
    return {};
}

}  // namespace lv::office::reader
