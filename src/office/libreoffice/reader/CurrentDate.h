#pragma once

#include <map>
#include <string>

#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XNumberFormatter2.hpp>

namespace lv::office::reader {

namespace css = com::sun::star;

// The text a page's current (not fixed) date shows, written as the office writes it: the
// moment this object was made, in the page's DateTimeFormat (the date's style in the low
// four bits, the time's in the next four, 0 leaving either out) and in the number formats
// of the date field's language. One object serves a whole deck, so every page shows the
// same moment.
class CurrentDate {
public:
    explicit CurrentDate(const css::uno::Reference<css::uno::XComponentContext>& services);

    // The date and time for `format` in `locale`'s formats (an empty locale: the
    // office's); empty when the office cannot format them.
    std::string Text(int32_t format, const css::lang::Locale& locale);

private:
    int32_t DateKey(int32_t style, const css::lang::Locale& locale);
    int32_t TimeKey(int32_t style, const css::lang::Locale& locale);

    css::uno::Reference<css::util::XNumberFormatsSupplier> formats_;
    css::uno::Reference<css::util::XNumberFormatter2> formatter_;
    std::map<std::string, int32_t> addedKeys_;  // formats added, by language
    double days_ = 0;                           // today, counted from the formats' null date
    double time_ = 0;                           // the time of day, as a fraction of a day
};

// The language of the date field on `master`'s date placeholder (the language the office
// writes the date in); an empty locale when the master has none.
css::lang::Locale DateFieldLocale(const css::uno::Reference<css::drawing::XDrawPage>& master);

}  // namespace lv::office::reader
