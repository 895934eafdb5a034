/*
 * Reads a page's animation tree, where effect nodes sit two levels below the main sequence (group,
 * sub-group, node). Entrance effects become the animation settings of the shape records already
 * listed in the PageWalk. Gather folds one effect node's subtree into an Effect: target, text
 * iteration, length, transition filter and sound. WalkBuilds applies each shape's first entrance
 * and collects its per-paragraph entrances, then derives each such shape's build level and whether
 * it builds in reverse. Shapes missing from walk.shapes are skipped, so the shapes must be walked
 * first.
 */
#include <map>

#include <com/sun/star/animations/AnimationNodeType.hpp>
#include <com/sun/star/animations/XAnimate.hpp>
#include <com/sun/star/animations/XAnimationNode.hpp>
#include <com/sun/star/animations/XAnimationNodeSupplier.hpp>
#include <com/sun/star/animations/XAudio.hpp>
#include <com/sun/star/animations/XIterateContainer.hpp>
#include <com/sun/star/animations/XTransitionFilter.hpp>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/presentation/ParagraphTarget.hpp>

#include "office/libreoffice/reader/UnoProps.h"
#include "office/libreoffice/reader/Walk.h"
#include "office/snapshot/EffectCodes.h"

namespace lv::office::reader {

using namespace css;
using animations::XAnimationNode;

namespace {

// kOnClick and kMainSequence are compared with the "node-type" user data, kEntrance with
// "preset-class", and kOnlyBackground with an effect's sub-item.
constexpr sal_Int16 kOnClick = 1;
constexpr sal_Int16 kMainSequence = 4;
constexpr sal_Int16 kEntrance = 1;
constexpr sal_Int16 kOnlyBackground = 1;

// Empty for a node that isn't a container; elements that aren't animation nodes are dropped.
std::vector<uno::Reference<XAnimationNode>> Children(const uno::Reference<XAnimationNode>& node) {
    std::vector<uno::Reference<XAnimationNode>> children;
    uno::Reference<container::XEnumerationAccess> access(node, uno::UNO_QUERY);
    if (!access.is())
        return children;
    uno::Reference<container::XEnumeration> items = access->createEnumeration();
    while (items.is() && items->hasMoreElements()) {
        uno::Reference<XAnimationNode> child(items->nextElement(), uno::UNO_QUERY);
        if (child.is())
            children.push_back(child);
    }
    return children;
}

struct UserData {
    sal_Int16 nodeType = 0, presetClass = 0;
    std::string presetId, presetSubType;
};

// A missing key, or a value of another type (the extraction then fails), leaves the zero or empty
// default; other keys are ignored.
UserData ReadUserData(const uno::Reference<XAnimationNode>& node) {
    UserData data;
    for (const auto& item : node->getUserData()) {
        if (item.Name == "node-type") {
            item.Value >>= data.nodeType;
        } else if (item.Name == "preset-class") {
            item.Value >>= data.presetClass;
        } else if (item.Name == "preset-id") {
            rtl::OUString text;
            item.Value >>= text;
            data.presetId = Utf8(text);
        } else if (item.Name == "preset-sub-type") {
            rtl::OUString text;
            item.Value >>= text;
            data.presetSubType = Utf8(text);
        }
    }
    return data;
}

// A value that isn't a number, such as an empty Any, counts as 0 seconds.
double Seconds(const uno::Any& value) {
    double seconds = 0;
    return (value >>= seconds) ? seconds : 0;
}

// The first child of the page's root node whose node-type marks the main sequence. Empty when the
// page has no animation or no child matches.
uno::Reference<XAnimationNode> MainSequence(const uno::Reference<uno::XInterface>& page) {
    uno::Reference<animations::XAnimationNodeSupplier> supplier(page, uno::UNO_QUERY);
    if (!supplier.is())
        return {};
    uno::Reference<XAnimationNode> root = supplier->getAnimationNode();
    if (!root.is())
        return {};
    for (const auto& child : Children(root)) {
        if (ReadUserData(child).nodeType == kMainSequence)
            return child;
    }
    return {};
}

// What one effect node does, gathered from it and its children.
struct Effect {
    // target holds either a shape or a ParagraphTarget. duration is the latest end (begin plus
    // duration) among the animate nodes beneath.
    uno::Any target;
    sal_Int16 subItem = 0, iterateType = 0;
    double duration = 0;
    snapshot::EntranceEffect entrance;
    std::string sound;
};

// Depth first, each node before its children, so the first target met is kept. An iterate
// container further down still overwrites subItem and iterateType.
void Gather(const uno::Reference<XAnimationNode>& node, Effect& effect) {
    const sal_Int16 type = node->getType();
    if (type == animations::AnimationNodeType::ITERATE) {
        uno::Reference<animations::XIterateContainer> iterate(node, uno::UNO_QUERY);
        if (iterate.is()) {
            if (!effect.target.hasValue())
                effect.target = iterate->getTarget();
            effect.subItem = iterate->getSubItem();
            effect.iterateType = iterate->getIterateType();
        }
    }
    if (type == animations::AnimationNodeType::AUDIO) {
        uno::Reference<animations::XAudio> audio(node, uno::UNO_QUERY);
        rtl::OUString source;
        if (audio.is() && (audio->getSource() >>= source))
            effect.sound = Utf8(source);
    }
    uno::Reference<animations::XAnimate> animate(node, uno::UNO_QUERY);
    // Audio nodes contribute only their sound; their target and timing stay out of the effect.
    if (animate.is() && type != animations::AnimationNodeType::AUDIO) {
        if (!effect.target.hasValue()) {
            effect.target = animate->getTarget();
            effect.subItem = animate->getSubItem();
        }
        // Example: children beginning at 0 lasting 1.2 and at 0.5 lasting 1.0 give 1.5.
        effect.duration =
            std::max(effect.duration, Seconds(node->getBegin()) + Seconds(node->getDuration()));
    }
    // Only the first transition filter found describes the entrance.
    if (type == animations::AnimationNodeType::TRANSITIONFILTER &&
        effect.entrance.filterType == 0) {
        uno::Reference<animations::XTransitionFilter> filter(node, uno::UNO_QUERY);
        if (filter.is()) {
            effect.entrance.filterType = filter->getTransition();
            effect.entrance.filterSubtype = filter->getSubtype();
            effect.entrance.filterForward = filter->getDirection();
        }
    }
    for (const auto& child : Children(node))
        Gather(child, effect);
}

struct ShapeBuild {
    std::vector<std::pair<int32_t, bool>> paragraphs;  // index, opens a click group
};

}  // namespace

// Counts every node two levels below the main sequence, entrance or not, with or without a target;
// 0 when there is no main sequence.
int32_t CountEffects(const uno::Reference<uno::XInterface>& page) {
    int32_t count = 0;
    uno::Reference<XAnimationNode> main = MainSequence(page);
    if (!main.is())
        return 0;
    for (const auto& group : Children(main)) {
        for (const auto& sub : Children(group))
            count += static_cast<int32_t>(Children(sub).size());
    }
    return count;
}

void WalkBuilds(const uno::Reference<uno::XInterface>& page, PageWalk& walk) {
    uno::Reference<XAnimationNode> main = MainSequence(page);
    if (!main.is())
        return;
    // Numbers shapes by their first entrance, starting from 1.
    int32_t order = 0;
    std::map<snapshot::ShapeRecord*, ShapeBuild> builds;
    for (const auto& group : Children(main)) {
        for (const auto& sub : Children(group)) {
            // A node not started on click begins at its sub-group's begin plus its own.
            const double subBegin = Seconds(sub->getBegin());
            for (const auto& node : Children(sub)) {
                const UserData data = ReadUserData(node);
                if (data.presetClass != kEntrance)
                    continue;
                Effect effect;
                Gather(node, effect);
                uno::Reference<drawing::XShape> target;
                int32_t paragraph = -1;
                presentation::ParagraphTarget paragraphTarget;
                // A paragraph target gives the shape and the paragraph index. Any other target
                // must itself be a shape, or the effect is skipped.
                if (effect.target >>= paragraphTarget) {
                    target = paragraphTarget.Shape;
                    paragraph = paragraphTarget.Paragraph;
                } else {
                    effect.target >>= target;
                }
                if (!target.is())
                    continue;
                snapshot::ShapeRecord* record = nullptr;
                // Linear search of the walked shapes by reference equality; an effect on a shape
                // without a record is ignored.
                for (const auto& [shape, shapeRecord] : walk.shapes) {
                    if (shape == target) {
                        record = shapeRecord;
                        break;
                    }
                }
                if (!record)
                    continue;
                auto& animation = record->animation;
                // animate still 0 means no earlier entrance touched this shape. Setting it makes
                // later entrances leave the shape's order and effect alone.
                if (animation.animate == 0) {
                    // The shape's first entrance: its order and effect.
                    animation.animate = -1;
                    animation.animationOrder = ++order;
                    effect.entrance.presetId = data.presetId;
                    effect.entrance.presetSubType = data.presetSubType;
                    effect.entrance.duration = effect.duration;
                    animation.entryEffect = snapshot::EntranceCode(effect.entrance);
                    if (data.nodeType == kOnClick) {
                        animation.advanceMode = 1;
                    } else {
                        animation.advanceMode = 2;
                        // Example: a sub-group beginning at 2.0 holding a node beginning at 0.5
                        // advances after 2.5 seconds.
                        animation.advanceTime =
                            static_cast<float>(subBegin + Seconds(node->getBegin()));
                    }
                    animation.textUnitEffect = effect.iterateType;
                    if (!effect.sound.empty()) {
                        animation.soundType = 2;
                        animation.soundName = effect.sound;
                    }
                }
                // Any entrance that animates only the background sets this flag, not just the
                // first one.
                if (effect.subItem == kOnlyBackground)
                    animation.animateBackground = -1;
                // Each paragraph entrance is kept with whether it is on click, for the level and
                // order pass below.
                if (paragraph >= 0)
                    builds[record].paragraphs.emplace_back(paragraph, data.nodeType == kOnClick);
            }
        }
    }
    // By-paragraph builds: the level that builds, and the order.
    for (auto& [record, build] : builds) {
        const auto& paragraphs = record->textFrame.paragraphs;
        // A paragraph's level is its indentLevel minus 1; an index outside the text frame reads as
        // level 0.
        auto levelOf = [&](int32_t index) {
            return index >= 0 && static_cast<size_t>(index) < paragraphs.size()
                       ? paragraphs[static_cast<size_t>(index)].indentLevel - 1
                       : 0;
        };
        // The build level is the smallest level of a paragraph that doesn't open a click group.
        // With every paragraph on click, it is one above the deepest level. Example: on-click
        // levels 0 and 1 give 2; levels 0 (click), 1 and 1 (not click) give 1.
        int32_t smallestFollowing = -1, largest = 0;
        // Reverse needs two or more paragraphs with strictly falling indexes, such as 3, 2, 1.
        bool descending = build.paragraphs.size() > 1;
        for (size_t i = 0; i < build.paragraphs.size(); ++i) {
            const auto& [index, opens] = build.paragraphs[i];
            const int32_t level = levelOf(index);
            largest = std::max(largest, level);
            if (!opens && (smallestFollowing < 0 || level < smallestFollowing))
                smallestFollowing = level;
            if (i > 0 && index >= build.paragraphs[i - 1].first)
                descending = false;
        }
        record->animation.textLevelEffect =
            smallestFollowing >= 0 ? smallestFollowing : largest + 1;
        record->animation.animateTextInReverse = Tri(descending);
    }
}

}  // namespace lv::office::reader
