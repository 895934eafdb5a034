// Temporary minimal implementations so that callers can link; replaced file by file.
#include <cstdio>

#include "swf/Bitmap.h"
#include "swf/Button.h"
#include "swf/ByteWriter.h"
#include "swf/Definition.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"
#include "swf/Timeline.h"
#include "swf/actionscript/ActionScript.h"

namespace lv::swf {

// By default a character adds nothing to `out`, so the caller's list is left unchanged.
void Character::dependencies(std::vector<std::shared_ptr<const Character>>&) const {}

// Each Bitmap factory here returns nullptr and sets `*error` only when `error` is non-null, so
// callers must test the result for null.
std::shared_ptr<Bitmap> Bitmap::FromJpeg(const uint8_t*, size_t, std::string* error) {
    if (error) *error = "not implemented";
    return nullptr;
}
std::shared_ptr<Bitmap> Bitmap::FromJpeg(std::vector<uint8_t>, std::string* error) {
    if (error) *error = "not implemented";
    return nullptr;
}
std::shared_ptr<Bitmap> Bitmap::FromPngFile(const std::string&, std::string* error) {
    if (error) *error = "not implemented";
    return nullptr;
}
std::shared_ptr<Bitmap> Bitmap::FromRgba(int, int, const uint8_t*, size_t, std::string* error) {
    if (error) *error = "not implemented";
    return nullptr;
}
void Bitmap::define(DefinitionContext&, uint16_t) const {}

// Data holds no state, so the drawing calls record nothing: penX and penY stay 0 and bounds is all
// zero.
struct Shape::Data {};
Shape::Shape() : data_(std::make_unique<Data>()) {}
Shape::~Shape() = default;
void Shape::setLine(double, Rgba) {}
// Every fill is returned as index 1 with this shape as its owner, so isNone() is false and all
// fills share that index.
FillStyle Shape::addSolidFill(Rgba) { return FillStyle(this, 1); }
FillStyle Shape::addBitmapFill(std::shared_ptr<const Bitmap>, uint8_t) { return FillStyle(this, 1); }
FillStyle Shape::addBitmapFill(std::shared_ptr<const Bitmap>, uint8_t, const Matrix&) {
    return FillStyle(this, 1);
}
void Shape::setRightFill(FillStyle) {}
void Shape::setLeftFill(FillStyle) {}
void Shape::movePenTo(double, double) {}
void Shape::movePen(double, double) {}
void Shape::drawLineTo(double, double) {}
void Shape::drawLine(double, double) {}
void Shape::drawCurveTo(double, double, double, double) {}
void Shape::drawCurve(double, double, double, double) {}
void Shape::drawCircle(double) {}
void Shape::end() {}
double Shape::penX() const { return 0; }
double Shape::penY() const { return 0; }
Bounds Shape::bounds() const { return {}; }
void Shape::dependencies(std::vector<std::shared_ptr<const Character>>&) const {}
void Shape::define(DefinitionContext&, uint16_t) const {}

Button::Button() = default;
Button::~Button() = default;
void Button::addShape(std::shared_ptr<const Character>, uint8_t) {}
void Button::addShape(std::shared_ptr<const Character>, uint8_t, const Matrix&) {}
void Button::addAction(const Action&, uint16_t) {}
void Button::dependencies(std::vector<std::shared_ptr<const Character>>&) const {}
void Button::define(DefinitionContext&, uint16_t) const {}

DisplayItem::DisplayItem(Timeline* t, std::shared_ptr<const Character> c, int depth)
    : timeline_(t), character_(std::move(c)), depth_(depth) {}
void DisplayItem::setDepth(int d) { depth_ = d; }
// moveTo and scaleTo set absolute values, while move, scale and rotate build on the current ones.
// For example, scaleTo(2, 2) followed by scale(0.5, 1) gives scales of 1 and 2.
void DisplayItem::moveTo(double x, double y) { x_ = x, y_ = y; }
void DisplayItem::move(double dx, double dy) { x_ += dx, y_ += dy; }
void DisplayItem::scaleTo(double sx, double sy) { xScale_ = sx, yScale_ = sy; }
void DisplayItem::scale(double fx, double fy) { xScale_ *= fx, yScale_ *= fy; }
void DisplayItem::rotateTo(double r) { rotation_ = r; }
void DisplayItem::rotate(double r) { rotation_ += r; }
void DisplayItem::setMaskLevel(int level) { maskLevel_ = level; }
void DisplayItem::addClipAction(const Action&, uint32_t) {}
void DisplayItem::setName(const std::string& name) { name_ = name; }
// Only marks the item as removed. It stays in its timeline's list, so the pointer remains valid.
void DisplayItem::remove() { removed_ = true; }

Timeline::Timeline(std::function<void(bool, const std::string&)> report) : report_(std::move(report)) {}
Timeline::~Timeline() = default;
// Each added item takes nextDepth_ and then increments it, so items get consecutive depths in the
// order they are added. The timeline owns each item, and the returned pointer lives as long as the
// timeline does.
DisplayItem* Timeline::add(std::shared_ptr<const Character> c) {
    items_.push_back(std::unique_ptr<DisplayItem>(new DisplayItem(this, std::move(c), nextDepth_++)));
    return items_.back().get();
}
void Timeline::addAction(std::vector<uint8_t>) {}
void Timeline::addRawTag(uint16_t, std::vector<uint8_t>) {}
bool Timeline::openFrameHasContent() const { return false; }
Frame Timeline::closeFrame() { return {}; }

// The clip's timeline is given a report callback that discards every message.
MovieClip::MovieClip() : timeline_(std::make_unique<Timeline>([](bool, const std::string&) {})) {}
MovieClip::~MovieClip() = default;
DisplayItem* MovieClip::add(std::shared_ptr<const Character> c) { return timeline_->add(std::move(c)); }
// Removal goes through the item itself, so it takes effect whichever timeline holds the item.
void MovieClip::remove(DisplayItem* item) { item->remove(); }
void MovieClip::addAction(const Action&) {}
void MovieClip::nextFrame() {}
int MovieClip::frameCount() const { return 0; }
void MovieClip::dependencies(std::vector<std::shared_ptr<const Character>>&) const {}
void MovieClip::define(DefinitionContext&, uint16_t) const {}

// The default version of 5 is always overwritten by the constructor's argument.
struct Movie::Impl {
    int version = 5;
    MessageHandler handler;
    Timeline timeline{[](bool, const std::string&) {}};
    int frames = 0;
};
Movie::Movie(int version) : impl_(std::make_unique<Impl>()) { impl_->version = version; }
Movie::~Movie() = default;
// A move transfers impl_, so the movie's state moves with it.
Movie::Movie(Movie&&) noexcept = default;
Movie& Movie::operator=(Movie&&) noexcept = default;
void Movie::setMessageHandler(MessageHandler h) { impl_->handler = std::move(h); }
int Movie::version() const { return impl_->version; }
void Movie::setRate(double) {}
void Movie::setDimension(double, double) {}
void Movie::setBackground(uint8_t, uint8_t, uint8_t) {}
DisplayItem* Movie::add(std::shared_ptr<const Character> c) { return impl_->timeline.add(std::move(c)); }
void Movie::remove(DisplayItem* item) { item->remove(); }
void Movie::addAction(const Action&) {}
// On failure the compiler's message goes to the handler's error callback only if one is set, and
// the caller gets nullopt. On success the caller gets an Action holding the compiled records.
std::optional<Action> Movie::compile(std::string_view script) {
    Action action;
    CompileError error;
    if (!CompileActionScript(script, action.records, error)) {
        if (impl_->handler.error) impl_->handler.error(error.text());
        return std::nullopt;
    }
    return action;
}
// nextFrame only counts frames for frameCount, and setFrameCount leaves that count unchanged.
void Movie::nextFrame() { ++impl_->frames; }
int Movie::frameCount() const { return impl_->frames; }
void Movie::setFrameCount(int) {}
// Always fails, setting the message only when `error` is non-null.
bool Movie::save(const std::string&, std::string* error) {
    if (error) *error = "not implemented";
    return false;
}
std::vector<uint8_t> Movie::toBytes() { return {}; }
void Movie::addTag(uint16_t, std::vector<uint8_t>) {}
// Both counts are 0 whatever has been reported.
int Movie::warningCount() const { return 0; }
int Movie::errorCount() const { return 0; }

}  // namespace lv::swf
