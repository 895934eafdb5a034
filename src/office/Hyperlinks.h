#pragma once

#include <string>
#include <vector>

#include "office/ModelSource.h"

namespace lv::office {

// A link: a URL field of a text (Type 0, TextToDisplay the field's text) or a shape's
// click action (Type 1).
class Hyperlink : public ModelObject<snapshot::HyperlinkRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Type() const { return R().type; }
    std::string Address() const { return R().address; }
    std::string SubAddress() const { return R().subAddress; }
    std::string TextToDisplay() const { return R().textToDisplay; }
    std::string ScreenTip() const { return R().screenTip; }
    std::string EmailSubject() const { return R().emailSubject; }
};

// A slide's links: the URL fields of its shapes' texts in shape order (groups depth
// first, paragraphs and runs in order), then the shapes' click actions that go to an
// address, in shape order.
class Hyperlinks {
public:
    Hyperlinks(ModelPtr model, const std::vector<snapshot::HyperlinkRecord>* links)
        : model_(std::move(model)), links_(links) {}
    int32_t Count() const { return static_cast<int32_t>(links_->size()); }
    Hyperlink Item(int32_t index) const {
        CheckIndex(index, links_->size(), "the hyperlinks");
        return {model_, &(*links_)[index - 1]};
    }

private:
    ModelPtr model_;
    const std::vector<snapshot::HyperlinkRecord>* links_;
};

}  // namespace lv::office
