/*
 * Converts a DeckSnapshot to bytes, from bytes, or to JSON by passing one visitor at a time to the
 * record's Fields method, which calls it with each field's name and a reference to the field.
 * Writer and Reader follow the same Fields order, and no names are stored, so the byte layout is
 * just that sequence of calls. Reordering a record's fields or changing a field's type therefore
 * changes the format. Decoding checks the leading magic word first and requires every byte to be
 * consumed. JsonWriter carries its nesting depth and a pending-separator flag from one call to the
 * next.
 */
#include "office/snapshot/SnapshotCodec.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace lv::office::snapshot {

namespace {

// "LVS" and the format version: a component of another build is refused, not misread.
constexpr uint32_t kMagic = 0x0653564C;

// IsRecord is true for types with a member template Fields, which lets the overloads below tell
// records apart from scalars, strings and vectors.
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(&T::template Fields<int>)>> : std::true_type {};

class Writer {
public:
    std::vector<uint8_t> bytes;

    // Writes least significant byte first whatever the host order, so 0x01020304 becomes the bytes
    // 04 03 02 01.
    void Word(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void operator()(const char*, int32_t& value) { Word(static_cast<uint32_t>(value)); }
    void operator()(const char*, uint32_t& value) { Word(value); }
    // A float is stored as its raw bit pattern, so NaN and infinities survive a round trip
    // unchanged.
    void operator()(const char*, float& value) {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        Word(word);
    }
    // The count is the string's byte size, so UTF-8 text is stored as it is, without any
    // conversion.
    void operator()(const char*, std::string& value) {
        Word(static_cast<uint32_t>(value.size()));
        bytes.insert(bytes.end(), value.begin(), value.end());
    }
    // A vector writes its count and then each item through this same visitor, so vectors of
    // records and nested vectors recurse.
    template <class T>
    void operator()(const char* name, std::vector<T>& values) {
        Word(static_cast<uint32_t>(values.size()));
        for (auto& value : values)
            (*this)(name, value);
    }
    template <class T, std::enable_if_t<IsRecord<T>::value, int> = 0>
    void operator()(const char*, T& record) {
        record.Fields(*this);
    }
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint32_t Word() {
        Need(4);
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(data_[at_ + i]) << (8 * i);
        at_ += 4;
        return value;
    }
    void operator()(const char*, int32_t& value) { value = static_cast<int32_t>(Word()); }
    void operator()(const char*, uint32_t& value) { value = Word(); }
    void operator()(const char*, float& value) {
        uint32_t word = Word();
        std::memcpy(&value, &word, 4);
    }
    void operator()(const char*, std::string& value) {
        uint32_t size = Word();
        Need(size);
        value.assign(reinterpret_cast<const char*>(data_ + at_), size);
        at_ += size;
    }
    template <class T>
    void operator()(const char* name, std::vector<T>& values) {
        // With 10 bytes left, a count of 3 asks for 12 bytes, which is more than 10, so Need(11)
        // throws before anything is cleared or added.
        uint32_t count = Word();
        // Every item takes at least 4 bytes: a count beyond what is left is damage. The
        // items are added as they are read, so that a damaged count never makes room for
        // more items than the bytes hold.
        Need(static_cast<size_t>(count) * 4 > size_ - at_ ? size_ - at_ + 1 : 0);
        values.clear();
        for (uint32_t i = 0; i < count; ++i) {
            values.emplace_back();
            (*this)(name, values.back());
        }
    }
    template <class T, std::enable_if_t<IsRecord<T>::value, int> = 0>
    void operator()(const char*, T& record) {
        record.Fields(*this);
    }
    bool AtEnd() const { return at_ == size_; }

private:
    // Comparing with size_ - at_ rather than at_ + count cannot overflow, because at_ only
    // advances after a successful Need and so never passes size_.
    void Need(size_t count) {
        if (count > size_ - at_)
            throw std::runtime_error("the snapshot ends early");
    }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// first_ marks that the next entry opens its object or array and takes no comma; depth_ sets the
// indent, two spaces per level.
class JsonWriter {
public:
    std::string out;

    void operator()(const char* name, int32_t& value) { Key(name), out += std::to_string(value); }
    void operator()(const char* name, uint32_t& value) { Key(name), out += std::to_string(value); }
    void operator()(const char* name, float& value) { Key(name), Number(value); }
    void operator()(const char* name, std::string& value) { Key(name), String(value); }
    template <class T>
    void operator()(const char* name, std::vector<T>& values) {
        Key(name);
        out += '[';
        ++depth_;
        first_ = true;
        for (auto& value : values) {
            Separate();
            Item(value);
        }
        --depth_;
        // An empty vector prints as [] on its key's line, while a non-empty one closes on its own
        // indented line.
        if (!values.empty())
            Indent();
        out += ']';
        // Cleared so that the next sibling is preceded by a comma.
        first_ = false;
    }
    template <class T, std::enable_if_t<IsRecord<T>::value, int> = 0>
    void operator()(const char* name, T& record) {
        Key(name);
        Item(record);
    }

    // Item writes a value without a key, both for vector elements and for the top-level deck.
    template <class T, std::enable_if_t<IsRecord<T>::value, int> = 0>
    void Item(T& record) {
        out += '{';
        ++depth_;
        first_ = true;
        record.Fields(*this);
        --depth_;
        Indent();
        out += '}';
        first_ = false;
    }
    void Item(int32_t value) { out += std::to_string(value); }
    void Item(uint32_t value) { out += std::to_string(value); }
    void Item(float value) { Number(value); }
    void Item(std::string& value) { String(value); }

private:
    void Indent() {
        out += '\n';
        out.append(static_cast<size_t>(depth_) * 2, ' ');
    }
    void Separate() {
        if (!first_)
            out += ',';
        first_ = false;
        Indent();
    }
    void Key(const char* name) {
        Separate();
        out += '"';
        out += name;
        out += "\": ";
    }
    // JSON has no literal for NaN or infinity, so these print as 0. Finite values print with
    // "%.6g", which gives six significant digits: 0.1f prints as 0.1.
    void Number(float value) {
        if (!std::isfinite(value)) {
            out += '0';
            return;
        }
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
        out += text;
    }
    void String(const std::string& value) {
        out += '"';
        for (unsigned char c : value) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        char escape[8];
                        std::snprintf(escape, sizeof escape, "\\u%04x", c);
                        out += escape;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
        }
        out += '"';
    }
    int depth_ = 0;
    bool first_ = true;
};

}  // namespace

// The deck is taken by non-const reference because the visitors' Fields calls bind non-const
// references.
std::vector<uint8_t> EncodeSnapshot(DeckSnapshot& deck) {
    Writer writer;
    writer.Word(kMagic);
    deck.Fields(writer);
    return std::move(writer.bytes);
}

DeckSnapshot DecodeSnapshot(const uint8_t* data, size_t size) {
    Reader reader(data, size);
    if (reader.Word() != kMagic)
        throw std::runtime_error("the snapshot is of another version");
    DeckSnapshot deck;
    deck.Fields(reader);
    // Trailing bytes are refused, so a longer buffer cannot pass as a valid snapshot.
    if (!reader.AtEnd())
        throw std::runtime_error("the snapshot has bytes after its end");
    return deck;
}

std::string SnapshotJson(DeckSnapshot& deck) {
    JsonWriter writer;
    // Item is used rather than operator() so that the top-level object carries no key.
    writer.Item(deck);
    writer.out += '\n';
    return std::move(writer.out);
}

}  // namespace lv::office::snapshot
