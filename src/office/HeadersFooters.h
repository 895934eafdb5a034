#pragma once

#include <string>

#include "office/ModelSource.h"

namespace lv::office {

// One of a slide's or master's footer, date, slide number or header: whether the page
// shows it, and its text as that page shows it.
class HeaderFooter : public ModelObject<snapshot::HeaderFooterRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Visible() const { return R().visible; }
    std::string Text() const { return R().text; }
    int32_t UseFormat() const { return R().useFormat; }
    int32_t Format() const { return R().format; }
};

class HeadersFooters : public ModelObject<snapshot::HeadersFootersRecord> {
public:
    using ModelObject::ModelObject;
    HeaderFooter Footer() const { return {model_, &R().footer}; }
    HeaderFooter DateAndTime() const { return {model_, &R().dateAndTime}; }
    HeaderFooter SlideNumber() const { return {model_, &R().slideNumber}; }
    // Slides have no header in the object model; LibreOffice's notes header is here.
    HeaderFooter Header() const { return {model_, &R().header}; }
    // LibreOffice shows the same footers on title slides: msoTrue unless the deck says
    // otherwise.
    int32_t DisplayOnTitleSlide() const { return R().displayOnTitleSlide; }
};

}  // namespace lv::office
