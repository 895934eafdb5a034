/*
 * A read-only view of a paragraph's format record in the deck model. Each member returns one field
 * of the record, except the two without a field, which return constants. Bullet wraps the nested
 * bullet record with the same model.
 */
#pragma once

#include "office/BulletFormat.h"

namespace lv::office {

// Members without a LibreOffice counterpart answer the object model's defaults:
// FarEastLineBreakControl and HangingPunctuation msoTrue.
class ParagraphFormat : public ModelObject<snapshot::ParagraphFormatRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Alignment() const { return R().alignment; }
    float SpaceBefore() const { return R().spaceBefore; }
    float SpaceAfter() const { return R().spaceAfter; }
    float SpaceWithin() const { return R().spaceWithin; }
    int32_t LineRuleBefore() const { return R().lineRuleBefore; }
    int32_t LineRuleAfter() const { return R().lineRuleAfter; }
    int32_t LineRuleWithin() const { return R().lineRuleWithin; }
    int32_t BaseLineAlignment() const { return R().baseLineAlignment; }
    int32_t TextDirection() const { return R().textDirection; }
    int32_t WordWrap() const { return R().wordWrap; }
    // The -1 is msoTrue in the object model's tri-state values, which are fixed and not read from
    // the record.
    int32_t FarEastLineBreakControl() const { return -1; }
    int32_t HangingPunctuation() const { return -1; }
    // The bullet view points into this paragraph's record and carries the same model along with
    // it.
    BulletFormat Bullet() const { return {model_, &R().bullet}; }
};

}  // namespace lv::office
