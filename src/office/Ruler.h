/*
 * Read-only views over a text frame's ruler in the deck model. Ruler hands out the list of ruler
 * levels and the list of tab stops. Each list is a RecordList that pairs the model with a pointer
 * to a record vector and wraps items by 1-based index.
 */
#pragma once

#include <vector>

#include "office/ModelSource.h"

namespace lv::office {

class RulerLevel : public ModelObject<snapshot::RulerLevelRecord> {
public:
    using ModelObject::ModelObject;
    float FirstMargin() const { return R().firstMargin; }
    float LeftMargin() const { return R().leftMargin; }
};

class TabStop : public ModelObject<snapshot::TabStopRecord> {
public:
    using ModelObject::ModelObject;
    float Position() const { return R().position; }
    int32_t Type() const { return R().type; }
};

// Both lists share this template; what_ names the list in CheckIndex's error, so a bad index says
// which list it was meant for.
template <class Item, class Record>
class RecordList {
public:
    RecordList(ModelPtr model, const std::vector<Record>* items, const char* what)
        : model_(std::move(model)), items_(items), what_(what) {}
    int32_t Count() const { return static_cast<int32_t>(items_->size()); }
    // This member cannot be called Item, because that is the template parameter's name; each
    // subclass forwards its own Item to it. Index 1 reads element 0.
    Item Item_(int32_t index) const {
        CheckIndex(index, items_->size(), what_);
        return {model_, &(*items_)[index - 1]};
    }

private:
    ModelPtr model_;
    const std::vector<Record>* items_;
    const char* what_;
};

class RulerLevels : public RecordList<RulerLevel, snapshot::RulerLevelRecord> {
public:
    using RecordList::RecordList;
    RulerLevel Item(int32_t index) const { return Item_(index); }
};

class TabStops : public RecordList<TabStop, snapshot::TabStopRecord> {
public:
    using RecordList::RecordList;
    TabStop Item(int32_t index) const { return Item_(index); }
};

// The indents of a text frame's five outline levels and its tab stops.
class Ruler : public ModelObject<snapshot::TextFrameRecord> {
public:
    using ModelObject::ModelObject;
    RulerLevels Levels() const { return {model_, &R().rulerLevels, "the ruler levels"}; }
    office::TabStops TabStops() const { return {model_, &R().tabStops, "the tab stops"}; }
};

}  // namespace lv::office
