#pragma once

#include <string>
#include <vector>

#include "office/Hyperlinks.h"
#include "office/SoundEffect.h"

namespace lv::office {

// What happens when the shape is clicked (item 1) or the mouse passes over it (item 2).
class ActionSetting : public ModelObject<snapshot::ActionSettingRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Action() const { return R().action; }
    int32_t AnimateAction() const { return R().animateAction; }
    std::string Run() const { return R().run; }
    std::string SlideShowName() const { return R().slideShowName; }
    office::Hyperlink Hyperlink() const { return {model_, &R().hyperlink}; }
    office::SoundEffect SoundEffect() const { return {R().soundType, R().soundName}; }
};

// Always two items. LibreOffice has no mouse-over actions: item 2 is always
// ppActionNone without a sound.
class ActionSettings {
public:
    ActionSettings(ModelPtr model, const std::vector<snapshot::ActionSettingRecord>* items)
        : model_(std::move(model)), items_(items) {}
    int32_t Count() const { return 2; }
    ActionSetting Item(int32_t index) const {
        CheckIndex(index, 2, "the action settings");
        if (static_cast<size_t>(index) > items_->size())
            return {model_, &None()};
        return {model_, &(*items_)[index - 1]};
    }

private:
    static const snapshot::ActionSettingRecord& None() {
        static const snapshot::ActionSettingRecord none;
        return none;
    }
    ModelPtr model_;
    const std::vector<snapshot::ActionSettingRecord>* items_;
};

}  // namespace lv::office
