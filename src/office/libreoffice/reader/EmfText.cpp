/*
 * Reads an EMF byte stream and collects each text-drawing record with its position and size mapped
 * to 1/100 mm. Read walks the records in file order, checking each record's size, requiring a
 * header first, and stopping at the end record. Interpret keeps a running State (mapping mode,
 * window and viewport, world transform, selected font, colour, alignment), a stack for
 * SaveDc/RestoreDc and a table of fonts by object index. Each ExtTextOutW record is turned into a
 * TextRecord by ReadText through Map and Scale. The first damaged record stops reading, and the
 * records gathered so far are returned with an error message.
 */
#include "office/libreoffice/reader/EmfText.h"

#include <cmath>
#include <cstring>
#include <map>

namespace lv::office::emf {

namespace {

// Record types from the EMF format; any other type reaches the default case and is skipped without
// being read.
enum RecordType : uint32_t {
    kHeader = 1,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kDeleteObject = 40,
    kExtCreateFontIndirectW = 82,
    kExtTextOutW = 84,
};

// Mapping mode values; kMapText and any unknown value fall to the reference device's unit in
// Scale.
enum MapMode : int32_t {
    kMapText = 1,
    kMapLoMetric = 2,
    kMapHiMetric = 3,
    kMapLoEnglish = 4,
    kMapHiEnglish = 5,
    kMapTwips = 6,
    kMapIsotropic = 7,
    kMapAnisotropic = 8,
};

constexpr uint32_t kNoRect = 0x100;   // ETO_NO_RECT: the clipping rectangle is left out
constexpr uint32_t kPairDx = 0x2000;  // ETO_PDY: the advances come as (dx, dy) pairs

// A font as created by ExtCreateFontIndirectW; the sign of height is kept so ReadText can tell
// cell height from character height.
struct Font {
    int32_t height = 0, width = 0, escapement = 0, weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    std::u16string face;
};

// The affine world transform: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Transform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    // The result applies this first: with this a scale by 2 (m11 = m22 = 2) and next a shift dx =
    // 5, x = 1 maps to 2 * 1 + 5 = 7.
    Transform Then(const Transform& next) const {  // this, then next
        return {m11 * next.m11 + m12 * next.m21,         m11 * next.m12 + m12 * next.m22,
                m21 * next.m11 + m22 * next.m21,         m21 * next.m12 + m22 * next.m22,
                dx * next.m11 + dy * next.m21 + next.dx, dx * next.m12 + dy * next.m22 + next.dy};
    }
};

// The drawing state that SaveDc copies and RestoreDc brings back; extents start at 1 so the ratios
// in Scale and Map never divide by zero before a SetWindowExt or SetViewportExt.
struct State {
    int32_t mapMode = kMapText;
    double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
    double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
    Transform world;
    bool hasFont = false;
    Font font;
    uint32_t color = 0, align = 0;
};

class Reader {
public:
    // Keeps only the pointer, so the bytes must outlive Read.
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    TextDrawing Read() {
        size_t offset = 0;
        size_t index = 0;
        bool sawHeader = false;
        while (offset < size_) {
            // Eight bytes are the smallest record: its type and its length.
            if (size_ - offset < 8)
                return Fail(index, offset, 0, "a record header runs past the end of the file");
            const uint32_t type = U32(offset);
            const uint32_t length = U32(offset + 4);
            // Writing the bound as length > size_ - offset keeps a huge length from overflowing
            // offset + length.
            if (length < 8 || length % 4 != 0 || length > size_ - offset)
                return Fail(index, offset, type, "its size is wrong");
            // record_ and recordEnd_ bound every read that Interpret and ReadText make through Has
            // and Need.
            record_ = offset;
            recordEnd_ = offset + length;
            if (!sawHeader && type != kHeader)
                return Fail(index, offset, type, "the file does not start with a header");
            if (!Interpret(type, index, sawHeader))
                return Fail(index, offset, type, error_);
            // Bytes after the end record are never looked at.
            if (type == kEof)
                return std::move(out_);
            offset += length;
            ++index;
        }
        // Reached only when size_ is zero, since any first record either fails or is the header.
        if (!sawHeader)
            return Fail(0, 0, 0, "the file is empty");
        return std::move(out_);  // no end record: what was read stands
    }

private:
    // The message names the record's index, type and byte offset, and out_ keeps the records
    // already read.
    TextDrawing Fail(size_t index, size_t offset, uint32_t type, const std::string& why) {
        out_.error = "damaged EMF: record " + std::to_string(index) + " (type " +
                     std::to_string(type) + ") at byte " + std::to_string(offset) + ": " + why;
        return std::move(out_);
    }

    // memcpy allows unaligned reads; the caller must already know the four bytes lie in the data.
    uint32_t U32(size_t at) const {
        uint32_t value;
        std::memcpy(&value, data_ + at, 4);
        return value;  // EMF is little-endian, as are the machines this runs on
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    float F32(size_t at) const {
        float value;
        std::memcpy(&value, data_ + at, 4);
        return value;
    }
    // Whether `count` bytes from `at` (relative to the record) lie inside the record.
    bool Has(size_t at, size_t count) const {
        // Written as subtractions so a large at or count cannot overflow: in a 16-byte record,
        // Has(12, 8) checks 12 <= 16 and then 8 <= 4, which fails.
        return at <= recordEnd_ - record_ && count <= recordEnd_ - record_ - at;
    }
    // Sets error_, which Read passes to Fail when Interpret returns false.
    bool Need(size_t bytes) {
        if (Has(0, bytes))
            return true;
        error_ = "the record is too short";
        return false;
    }

    bool Interpret(uint32_t type, size_t index, bool& sawHeader) {
        const size_t r = record_;
        switch (type) {
            case kHeader: {
                if (sawHeader) {
                    error_ = "a second header";
                    return false;
                }
                // Eighty-eight bytes reach through the millimetre size at offsets 80 to 87.
                if (!Need(88))
                    return false;
                sawHeader = true;
                out_.frameLeft = I32(r + 24);
                out_.frameTop = I32(r + 28);
                out_.frameRight = I32(r + 32);
                out_.frameBottom = I32(r + 36);
                out_.deviceWidth = I32(r + 72);
                out_.deviceHeight = I32(r + 76);
                // The reference device's size: in micrometres when the header has them
                // (exact), else in whole millimetres.
                double micronsX = I32(r + 80) * 1000.0, micronsY = I32(r + 84) * 1000.0;
                // The micrometre size at offsets 100 to 107 is only used when the record is long
                // enough and both values are positive.
                if (Has(100, 8) && I32(r + 100) > 0 && I32(r + 104) > 0) {
                    micronsX = I32(r + 100);
                    micronsY = I32(r + 104);
                }
                // deviceUnit is 1/100 mm per device pixel: 508000 µm / 10 / 1920 pixels gives
                // about 26.46, the same as the 96 dpi default; if any size is missing the default
                // stays.
                if (out_.deviceWidth > 0 && out_.deviceHeight > 0 && micronsX > 0 && micronsY > 0) {
                    deviceUnitX_ = micronsX / 10.0 / out_.deviceWidth;
                    deviceUnitY_ = micronsY / 10.0 / out_.deviceHeight;
                }
                return true;
            }
            case kSetWindowExt:
            case kSetWindowOrg:
            case kSetViewportExt:
            case kSetViewportOrg: {
                if (!Need(16))
                    return false;
                const double x = I32(r + 8), y = I32(r + 12);
                if (type == kSetWindowExt || type == kSetViewportExt) {
                    if (x == 0 || y == 0)
                        return true;  // a zero extent maps nothing: ignored
                    (type == kSetWindowExt ? state_.windowExtX : state_.viewportExtX) = x;
                    (type == kSetWindowExt ? state_.windowExtY : state_.viewportExtY) = y;
                } else {
                    (type == kSetWindowOrg ? state_.windowOrgX : state_.viewportOrgX) = x;
                    (type == kSetWindowOrg ? state_.windowOrgY : state_.viewportOrgY) = y;
                }
                return true;
            }
            // The mode is stored unchecked; values Scale does not know use the reference device's
            // unit.
            case kSetMapMode:
                if (!Need(12))
                    return false;
                state_.mapMode = I32(r + 8);
                return true;
            case kSetTextAlign:
                if (!Need(12))
                    return false;
                state_.align = U32(r + 8);
                return true;
            case kSetTextColor: {
                if (!Need(12))
                    return false;
                const uint32_t bgr = U32(r + 8);
                // The record holds red in the low byte; swapping gives 0xRRGGBB, so 0x00FF0000
                // (blue) becomes 0x0000FF.
                state_.color = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
                return true;
            }
            // Only State is saved: the font table is not part of it and keeps any fonts created or
            // deleted later.
            case kSaveDc:
                saved_.push_back(state_);
                return true;
            case kRestoreDc: {
                if (!Need(12))
                    return false;
                // Only negative values are honoured, counting back from the latest save: with
                // three saves, -1 restores saved_[2] and leaves two, -3 restores saved_[0] and
                // leaves none; zero and positive values change nothing.
                const int32_t relative = I32(r + 8);
                if (relative < 0 &&
                    static_cast<size_t>(-static_cast<int64_t>(relative)) <= saved_.size()) {
                    const size_t keep = saved_.size() - static_cast<size_t>(-int64_t{relative});
                    state_ = saved_[keep];
                    saved_.resize(keep);
                }
                return true;  // an impossible restore changes nothing, as in GDI
            }
            case kSetWorldTransform:
            case kModifyWorldTransform: {
                // Eight bytes of header plus six floats make 32; Modify adds its four-byte mode.
                if (!Need(type == kSetWorldTransform ? 32 : 36))
                    return false;
                Transform t{F32(r + 8),  F32(r + 12), F32(r + 16),
                            F32(r + 20), F32(r + 24), F32(r + 28)};
                if (!std::isfinite(t.m11) || !std::isfinite(t.m12) || !std::isfinite(t.m21) ||
                    !std::isfinite(t.m22) || !std::isfinite(t.dx) || !std::isfinite(t.dy)) {
                    error_ = "the transform is not finite";
                    return false;
                }
                // Set acts as mode 4; mode 1 resets to identity, 2 applies t before the current
                // transform, 3 after it, and other modes leave it unchanged.
                const uint32_t mode = type == kSetWorldTransform ? 4 : U32(r + 32);
                if (mode == 1)
                    state_.world = Transform{};
                else if (mode == 2)
                    state_.world = t.Then(state_.world);
                else if (mode == 3)
                    state_.world = state_.world.Then(t);
                else if (mode == 4)
                    state_.world = t;
                return true;
            }
            case kExtCreateFontIndirectW: {
                // The object index is at 8 and the logical font from 12; 104 bytes reach the end
                // of the 32-unit face name at 40.
                if (!Need(104))
                    return false;
                Font font;
                font.height = I32(r + 12);
                font.width = I32(r + 16);
                font.escapement = I32(r + 20);
                font.weight = I32(r + 28);
                font.italic = data_[r + 32] != 0;
                font.underline = data_[r + 33] != 0;
                font.strikeOut = data_[r + 34] != 0;
                // The face name is read as little-endian UTF-16 units up to the first NUL or 32
                // units.
                for (size_t i = 0; i < 32; ++i) {
                    const char16_t c =
                        static_cast<char16_t>(data_[r + 40 + 2 * i] | (data_[r + 41 + 2 * i] << 8));
                    if (c == 0)
                        break;
                    font.face += c;
                }
                // Creating a font with an index already in use replaces the earlier one.
                fonts_[U32(r + 8)] = font;
                return true;
            }
            case kSelectObject: {
                if (!Need(12))
                    return false;
                // Only fonts are tracked, so selecting any other object, or an index not in the
                // table, keeps the current font.
                auto found = fonts_.find(U32(r + 8));
                if (found != fonts_.end()) {
                    state_.font = found->second;
                    state_.hasFont = true;
                }
                return true;
            }
            case kDeleteObject:
                if (!Need(12))
                    return false;
                // Deleting the selected font leaves state_.font as it was copied at selection.
                fonts_.erase(U32(r + 8));
                return true;
            case kExtTextOutW:
                return ReadText(index);
            default:
                return true;
        }
    }

    // 1/100 mm per logical unit of the current mapping (signed: y may point up).
    void Scale(double& sx, double& sy) const {
        switch (state_.mapMode) {
            case kMapIsotropic:
            case kMapAnisotropic:
                // LibreOffice's logical unit is 1/100 mm: the window/viewport ratio maps
                // it to the device and is undone here, so the reference device's rounded
                // size does not enter.
                sx = state_.viewportExtX / state_.windowExtX >= 0 ? 1.0 : -1.0;
                sy = state_.viewportExtY / state_.windowExtY >= 0 ? 1.0 : -1.0;
                return;
            // The fixed modes have y pointing up, hence negative sy: a LoMetric unit is 0.1 mm, or
            // 10 hundredths; a twip is 2540/1440, about 1.76.
            case kMapLoMetric:
                sx = 10, sy = -10;
                return;
            case kMapHiMetric:
                sx = 1, sy = -1;
                return;
            case kMapLoEnglish:
                sx = 25.4, sy = -25.4;
                return;
            case kMapHiEnglish:
                sx = 2.54, sy = -2.54;
                return;
            case kMapTwips:
                sx = 2540.0 / 1440.0, sy = -2540.0 / 1440.0;
                return;
            default:
                sx = deviceUnitX_, sy = deviceUnitY_;
        }
    }
    // Applies the world transform, then the window origin and unit scale, then the viewport
    // origin: in HiMetric with identity transform and zero origins, (100, 200) maps to (100,
    // -200).
    void Map(double x, double y, double& outX, double& outY) const {
        const Transform& w = state_.world;
        const double px = w.m11 * x + w.m21 * y + w.dx;
        const double py = w.m12 * x + w.m22 * y + w.dy;
        double sx, sy;
        Scale(sx, sy);
        const bool scaled = state_.mapMode == kMapIsotropic || state_.mapMode == kMapAnisotropic;
        // The viewport origin is in device units: in the scaled modes it counts in the
        // window's units through the extents' ratio, elsewhere in the reference device's.
        const double vx =
            scaled ? state_.viewportOrgX * std::fabs(state_.windowExtX / state_.viewportExtX)
                   : state_.viewportOrgX * deviceUnitX_;
        const double vy =
            scaled ? state_.viewportOrgY * std::fabs(state_.windowExtY / state_.viewportExtY)
                   : state_.viewportOrgY * deviceUnitY_;
        outX = (px - state_.windowOrgX) * sx + vx;
        outY = (py - state_.windowOrgY) * sy + vy;
    }

    // The text fields start at 36: reference point, character count, string offset and options,
    // then a 16-byte rectangle unless kNoRect, then the advances' offset.
    bool ReadText(size_t index) {
        const size_t r = record_;
        if (!Need(76))
            return false;
        const int32_t refX = I32(r + 36), refY = I32(r + 40);
        const uint32_t count = U32(r + 44);
        const uint32_t offString = U32(r + 48);
        const uint32_t options = U32(r + 52);
        const size_t dxField = (options & kNoRect) ? 56 : 72;
        const uint32_t offDx = U32(r + dxField);
        // Offsets are relative to the record start, so Has keeps the string inside this record.
        if (!Has(offString, size_t{count} * 2)) {
            error_ = "its text runs past the record";
            return false;
        }
        const size_t dxStep = (options & kPairDx) ? 8 : 4;
        // An advances offset of zero means the record has no advances, and then nothing is checked
        // or read.
        if (offDx != 0 && count != 0 && !Has(offDx, size_t{count} * dxStep)) {
            error_ = "its advances run past the record";
            return false;
        }
        TextRecord text;
        text.recordIndex = index;
        text.text.reserve(count);
        // The text is taken as raw UTF-16 units; a NUL inside it does not end it.
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = r + offString + 2 * size_t{i};
            text.text += static_cast<char16_t>(data_[at] | (data_[at + 1] << 8));
        }
        Map(refX, refY, text.x, text.y);
        double sx, sy;
        Scale(sx, sy);
        const Transform& w = state_.world;
        // Length of the world transform's x axis times the unit scale, turning logical advances
        // into 1/100 mm; in HiMetric with identity it is 1.
        const double alongX = std::hypot(w.m11, w.m12) * std::fabs(sx);
        const double alongY = std::hypot(w.m21, w.m22) * std::fabs(sy);
        if (offDx != 0) {
            text.advances.reserve(count);
            for (uint32_t i = 0; i < count; ++i)
                text.advances.push_back(I32(r + offDx + dxStep * i) * alongX);
        }
        if (state_.hasFont) {
            const Font& f = state_.font;
            text.face = f.face;
            // Positive LOGFONT heights give the cell height and negative ones the character
            // height; only the size is scaled, the sign goes to cellHeight.
            text.height = std::fabs(static_cast<double>(f.height)) * alongY;
            text.cellHeight = f.height > 0;
            text.weight = f.weight;
            text.italic = f.italic;
            text.underline = f.underline;
            text.strikeOut = f.strikeOut;
            // Escapement counts tenths of a degree, plus the rotation of the world transform: 900
            // with an identity transform gives 90.
            text.angle = f.escapement / 10.0 + std::atan2(-w.m12, w.m11) * 180.0 / M_PI;
        }
        // Colour and alignment are recorded even when no font has been selected.
        text.color = state_.color;
        text.align = state_.align;
        out_.records.push_back(std::move(text));
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t record_ = 0, recordEnd_ = 0;
    // Assumes 96 pixels per inch until the header gives the reference device's size.
    double deviceUnitX_ = 2540.0 / 96.0, deviceUnitY_ = 2540.0 / 96.0;
    State state_;
    std::vector<State> saved_;
    // Fonts by object index, kept apart from State so saves and restores never change the table.
    std::map<uint32_t, Font> fonts_;
    std::string error_;
    TextDrawing out_;
};

}  // namespace

// Null or empty data gets the error without a Reader being built.
TextDrawing ReadEmfText(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) {
        TextDrawing empty;
        empty.error = "damaged EMF: the file is empty";
        return empty;
    }
    return Reader(data, size).Read();
}

}  // namespace lv::office::emf
