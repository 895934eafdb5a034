/*
 * Builds a SWF movie and writes it out as bytes or to a file. A character is defined when it is
 * first added, after its dependencies, with ids counted from 1. Its tags and each closed frame's
 * encoded records go into a TagStream, which copies small tags into one buffer and keeps large
 * data as pointers only. A mark taken after each frame limits the output to completed frames. Tags
 * added after the last nextFrame are written only if finish() closes another frame. toBytes and
 * save share finish() and head(), which builds the header with the final length. save streams the
 * pieces through writev or zlib into a temporary file and renames it over the target.
 */
#include "swf/Movie.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "platform/LiveTempPaths.h"
#include "platform/TempFile.h"
#include "swf/ByteWriter.h"
#include "swf/Definition.h"
#include "swf/Records.h"
#include "swf/Tags.h"
#include "swf/Timeline.h"
#include "swf/actionscript/ActionScript.h"

namespace lv::swf {

namespace {

// The movie's tags so far: small tags in one growing buffer, large picture data as
// references to bytes the characters hold (never copied).
class TagStream {
public:
    // A snapshot of the stream's length; because the last buffered segment keeps growing, lastSize
    // records how much of it came before the mark.
    struct Mark {
        size_t segments = 0;  // segments that begin before the mark
        size_t lastSize = 0;  // bytes of the last of them before the mark (it may grow later)
        size_t bytes = 0;     // total bytes before the mark
    };

    // Copies into buffer_. It extends the last segment when that one is buffered, and otherwise
    // opens a new one at the buffer's end. Segments hold offsets rather than pointers, since
    // buffer_ may reallocate. An empty range adds nothing.
    void append(const uint8_t* data, size_t size) {
        if (size == 0)
            return;
        if (segments_.empty() || segments_.back().external) {
            segments_.push_back(Segment{nullptr, buffer_.size(), 0, false});
        }
        buffer_.insert(buffer_.end(), data, data + size);
        segments_.back().size += size;
        bytes_ += size;
    }
    void append(const std::vector<uint8_t>& data) { append(data.data(), data.size()); }
    // Only the pointer is kept, so the caller must keep the bytes alive; an empty range adds no
    // segment.
    void appendExternal(const uint8_t* data, size_t size) {
        if (size == 0)
            return;
        segments_.push_back(Segment{data, 0, size, true});
        bytes_ += size;
    }
    Mark mark() const {
        Mark m;
        m.bytes = bytes_;
        m.segments = segments_.size();
        m.lastSize = segments_.empty() ? 0 : segments_.back().size;
        return m;
    }
    // The byte ranges before `m`, in order.
    template <typename F>
    void forEach(const Mark& m, F&& f) const {
        // Example: a mark of 2 segments with lastSize 40, after segment 1 has grown to 90 and a
        // third was added, yields all of segment 0, the first 40 bytes of segment 1, and nothing
        // of segment 2.
        for (size_t i = 0; i < m.segments && i < segments_.size(); ++i) {
            const Segment& s = segments_[i];
            size_t size = i + 1 == m.segments ? m.lastSize : s.size;
            f(s.external ? s.data : buffer_.data() + s.offset, size);
        }
    }

private:
    struct Segment {
        const uint8_t* data;
        size_t offset;
        size_t size;
        bool external;
    };
    std::vector<uint8_t> buffer_;
    std::vector<Segment> segments_;
    size_t bytes_ = 0;
};

// Turns an errno value into the system's message text.
std::string SystemText(int error) {
    return std::system_category().message(error);
}

}  // namespace

// Holds all movie state and is the DefinitionContext that characters write their tags through.
struct Movie::Impl : DefinitionContext {
    int version_ = 5;
    double rate = 12;
    double width = 550, height = 400;
    bool backgroundSet = false;
    bool compressed = false;
    Rgba background{255, 255, 255, 255};
    MessageHandler handler;
    int warnings = 0, errors = 0;

    // Timeline reports go through error() and warning(), so they are counted like the movie's own.
    Timeline timeline{[this](bool isError, const std::string& text) {
        if (isError)
            error(text);
        else
            warning(text);
    }};
    TagStream stream;
    TagStream::Mark committed;  // the end of the last completed frame
    int frames = 0;
    int explicitCount = -1;

    // Ids are keyed by address; keep holds each shared_ptr, so no defined character is freed and
    // its address reused while the movie lives.
    std::unordered_map<const Character*, uint16_t> ids;
    // Characters whose dependencies are being defined right now, to catch cycles.
    std::unordered_set<const Character*> defining;
    std::vector<std::shared_ptr<const Character>>
        keep;  // defined characters live until the movie ends
    // Wider than 16 bits, so running past 65535 can be detected.
    uint32_t nextId = 1;
    // Header buffer reused across tags.
    std::vector<uint8_t> scratch;

    // DefinitionContext
    int version() const override { return version_; }
    uint16_t idOf(const Character& c) const override {
        auto it = ids.find(&c);
        return it == ids.end() ? 0 : it->second;
    }
    // Header and body are two appends; both are buffered, so they land in the same segment.
    void addTag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong) override {
        if (body.size() > 0xFFFFFFF0u) {
            error("a tag is too large for a SWF file");
            return;
        }
        scratch.clear();
        // forceLong is passed on; WriteTagHeader otherwise picks the long form from the size.
        WriteTagHeader(scratch, code, static_cast<uint32_t>(body.size()), forceLong);
        stream.append(scratch);
        stream.append(body);
    }
    // Always uses the long header. head is copied into the buffer, while data is only referenced
    // as an external segment.
    void addTagWithData(uint16_t code, const std::vector<uint8_t>& head, const uint8_t* data,
                        size_t size) override {
        if (head.size() + size > 0xFFFFFFF0u) {
            error("a tag is too large for a SWF file");
            return;
        }
        scratch.clear();
        WriteTagHeader(scratch, code, static_cast<uint32_t>(head.size() + size), true);
        scratch.insert(scratch.end(), head.begin(), head.end());
        stream.append(scratch);
        stream.appendExternal(data, size);
    }
    // Every warning is counted. It is printed to stderr only when neither handler is set, so
    // setting just an error handler silences warnings.
    void warning(const std::string& text) override {
        ++warnings;
        if (handler.warning)
            handler.warning(text);
        else if (!handler.error)
            std::cerr << "SWF warning: " << text << '\n';
    }
    // Every error is counted and goes to the error handler, or to stderr without one.
    void error(const std::string& text) override {
        ++errors;
        if (handler.error)
            handler.error(text);
        else
            std::cerr << "SWF error: " << text << '\n';
    }

    // Defines a character and its dependencies, once. False when it cannot be defined.
    bool define(const std::shared_ptr<const Character>& c) {
        // Already defined: nothing to write.
        if (ids.count(c.get()))
            return true;
        // Re-entering a character whose dependencies are still being defined means a cycle.
        if (!defining.insert(c.get()).second) {
            error("a character depends on itself");
            return false;
        }
        std::vector<std::shared_ptr<const Character>> deps;
        c->dependencies(deps);
        bool ok = true;
        // Every non-null dependency is attempted even after an earlier one failed; a null
        // dependency fails the character.
        for (const auto& d : deps)
            ok = d && define(d) && ok;
        // Cleared on both paths, so a character that failed may be tried again by a later add.
        defining.erase(c.get());
        if (!ok)
            return false;
        // The id is taken only after every dependency succeeded, so failed characters use up no
        // id.
        if (nextId > 65535) {
            error("more than 65535 characters in one movie");
            return false;
        }
        uint16_t id = static_cast<uint16_t>(nextId++);
        ids.emplace(c.get(), id);
        keep.push_back(c);
        c->define(*this, id);
        return true;
    }

    // Closes the timeline's open frame, encodes it with the ids assigned so far, and moves the
    // committed mark past it.
    void nextFrame() {
        Frame frame = timeline.closeFrame();
        std::vector<uint8_t> bytes;
        EncodeFrame(
            frame, version_, [this](const Character& c) { return idOf(c); },
            [this](bool isError, const std::string& text) {
                if (isError)
                    error(text);
                else
                    warning(text);
            },
            bytes);
        stream.append(bytes);
        committed = stream.mark();
        ++frames;
    }

    // Applies an explicit frame count before writing.
    void finish() {
        // Without setFrameCount nothing changes. Example: count 3, 1 frame so far, empty open
        // frame: the first call makes 2 frames and the loop makes 3.
        if (explicitCount < 0)
            return;
        if (frames < explicitCount || timeline.openFrameHasContent())
            nextFrame();
        while (frames < explicitCount)
            nextFrame();
    }

    // The header and the tags before the stream's.
    bool head(std::vector<uint8_t>& out, std::string& why) {
        // The frame count is a 16-bit header field.
        if (frames > 65535) {
            why = "the movie has " + std::to_string(frames) +
                  " frames; a SWF file holds at most 65535";
            return false;
        }
        std::vector<uint8_t> prefix;
        ByteWriter p(prefix);
        // Version 8 and later files start with FileAttributes, written here with all flags clear.
        if (version_ >= 8) {
            WriteTagHeader(prefix, Tag::FileAttributes, 4);
            p.u32(0);
        }
        if (backgroundSet) {
            WriteTagHeader(prefix, Tag::SetBackgroundColor, 3);
            WriteRgb(prefix, background);
        }
        out.clear();
        ByteWriter w(out);
        // 'C' marks a zlib-compressed body; the next 7 bytes are never compressed.
        w.u8(compressed ? 'C' : 'F');
        w.u8('W');
        w.u8('S');
        w.u8(static_cast<uint32_t>(version_));
        // A placeholder, patched once the total is known.
        w.u32(0);  // file length, below
        // Stage bounds in twips.
        WriteRect(out, Rect{0, ToTwips(width), 0, ToTwips(height)});
        // The rate is 8.8 fixed point: 12 fps gives 3072, and 29.97 fps gives 7672. It is clamped
        // to 1..0xFFFF.
        long rate88 = std::lround(rate * 256.0);
        if (rate88 < 1)
            rate88 = 1;
        if (rate88 > 0xFFFF)
            rate88 = 0xFFFF;
        w.u16(static_cast<uint32_t>(rate88));
        w.u16(static_cast<uint32_t>(frames));
        w.bytes(prefix);
        // The length counts the uncompressed file: this header, the committed tags and the 2-byte
        // End tag.
        uint64_t total = out.size() + committed.bytes + 2;  // + End
        if (total > 0xFFFFFFFFu) {
            why = "the movie is larger than 4 GiB";
            return false;
        }
        w.patchU32(4, static_cast<uint32_t>(total));
        return true;
    }
};

Movie::Movie(int version) : impl_(std::make_unique<Impl>()) {
    // Out-of-range versions fall back to 5 without a message.
    if (version < 1 || version > 255)
        version = 5;
    impl_->version_ = version;
}

Movie::~Movie() = default;
Movie::Movie(Movie&&) noexcept = default;
Movie& Movie::operator=(Movie&&) noexcept = default;

void Movie::setMessageHandler(MessageHandler handler) {
    impl_->handler = std::move(handler);
}
int Movie::version() const {
    return impl_->version_;
}

void Movie::setRate(double framesPerSecond) {
    // The negated comparison also rejects NaN; the upper bound keeps the rate within 8.8 fixed
    // point.
    if (!(framesPerSecond > 0) || framesPerSecond >= 256) {
        impl_->error("frame rate " + std::to_string(framesPerSecond) + " is outside (0, 256)");
        return;
    }
    impl_->rate = framesPerSecond;
}

void Movie::setDimension(double width, double height) {
    // The negated comparisons reject NaN; sizes are limited so the stage in twips stays at most
    // 1e9.
    if (!(width >= 0) || !(height >= 0) || width * 20 > 1e9 || height * 20 > 1e9) {
        impl_->error("stage size " + std::to_string(width) + " x " + std::to_string(height) +
                     " is not valid");
        return;
    }
    impl_->width = width;
    impl_->height = height;
}

void Movie::setBackground(uint8_t r, uint8_t g, uint8_t b) {
    impl_->background = Rgba{r, g, b, 255};
    impl_->backgroundSet = true;
}

DisplayItem* Movie::add(std::shared_ptr<const Character> character) {
    // A missing character still gets an item, so the caller always has a pointer to work with.
    if (!character) {
        impl_->error("add: no character (a failed bitmap or script?)");
        return impl_->timeline.add(nullptr);
    }
    bool ok = impl_->define(character);
    DisplayItem* item = impl_->timeline.add(std::move(character));
    // An item whose character could not be defined is kept but never emitted.
    if (!ok)
        impl_->timeline.invalidate(item);
    return item;
}

void Movie::remove(DisplayItem* item) {
    if (item)
        item->remove();
}

void Movie::addAction(const Action& action) {
    impl_->timeline.addAction(action.records);
}

// Compiles for this movie's version; on failure the compiler's message is reported as an error and
// nothing is returned.
std::optional<Action> Movie::compile(std::string_view script) {
    Action action;
    CompileError error;
    CompileOptions options;
    options.swfVersion = impl_->version_;
    if (!CompileActionScript(script, options, action.records, error)) {
        impl_->error(error.text());
        return std::nullopt;
    }
    return action;
}

void Movie::nextFrame() {
    impl_->nextFrame();
}
int Movie::frameCount() const {
    return impl_->frames;
}

void Movie::setFrameCount(int count) {
    if (count < 0 || count > 65535) {
        impl_->error("frame count " + std::to_string(count) + " is outside 0..65535");
        return;
    }
    impl_->explicitCount = count;
}

// The long header is forced for the codes NeedsLongHeader picks.
void Movie::addTag(uint16_t code, std::vector<uint8_t> body) {
    impl_->addTag(code, body, NeedsLongHeader(code));
}

int Movie::warningCount() const {
    return impl_->warnings;
}
int Movie::errorCount() const {
    return impl_->errors;
}

// Builds the whole file in memory; on any failure it reports an error and returns an empty vector.
std::vector<uint8_t> Movie::toBytes() {
    impl_->finish();
    std::vector<uint8_t> out;
    std::string why;
    if (!impl_->head(out, why)) {
        impl_->error(why);
        return {};
    }
    // Only tags before the committed mark are copied, so the reserve matches the length head()
    // wrote.
    out.reserve(out.size() + impl_->committed.bytes + 2);
    impl_->stream.forEach(impl_->committed,
                          [&out](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); });
    WriteTagHeader(out, Tag::End, 0);
    if (impl_->compressed) {
        // Everything after the first 8 bytes is one zlib stream.
        std::vector<uint8_t> packed(out.begin(), out.begin() + 8);
        // compressBound gives the largest deflated size, and the buffer is trimmed to the real
        // size afterwards.
        uLongf size = compressBound(static_cast<uLong>(out.size() - 8));
        packed.resize(8 + size);
        if (compress2(packed.data() + 8, &size, out.data() + 8, static_cast<uLong>(out.size() - 8),
                      Z_BEST_COMPRESSION) != Z_OK) {
            impl_->error("zlib failed to compress the movie");
            return {};
        }
        packed.resize(8 + size);
        return packed;
    }
    return out;
}

namespace {

// Writes all of `iov` (advancing through partial writes).
bool WriteAll(int fd, std::vector<iovec>& iov, int& error) {
    // Writes in batches of at most IOV_MAX entries and retries on EINTR. It edits iov in place to
    // skip what was written.
    size_t i = 0;
    while (i < iov.size()) {
        int count = static_cast<int>(std::min<size_t>(iov.size() - i, IOV_MAX));
        ssize_t n = ::writev(fd, iov.data() + i, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        // Example: lengths 10 and 20 with 15 bytes written skip the first entry and leave the
        // second starting 5 bytes in, with 15 left.
        size_t left = static_cast<size_t>(n);
        while (i < iov.size() && left >= iov[i].iov_len) {
            left -= iov[i].iov_len;
            ++i;
        }
        if (left > 0) {
            iov[i].iov_base = static_cast<uint8_t*>(iov[i].iov_base) + left;
            iov[i].iov_len -= left;
        }
    }
    return true;
}

// Writes the first 8 bytes of `iov` as they are and deflates the rest into one zlib
// stream (a "CWS" file), through a fixed buffer.
bool WriteCompressed(int fd, const std::vector<iovec>& iov, int& error, std::string& why) {
    // iov[0] is the header, which is longer than 8 bytes; its first 8 bytes go out raw.
    std::vector<iovec> raw{iovec{iov[0].iov_base, 8}};
    if (!WriteAll(fd, raw, error))
        return false;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) {
        why = "zlib could not be initialised";
        return false;
    }
    std::vector<uint8_t> buffer(256 * 1024);
    bool ok = true;
    // Each piece is fed in turn; only the last one asks deflate to finish the stream.
    for (size_t i = 0; ok && i < iov.size(); ++i) {
        const uint8_t* data = static_cast<const uint8_t*>(iov[i].iov_base);
        size_t size = iov[i].iov_len;
        if (i == 0) {
            data += 8;
            size -= 8;
        }
        bool last = i + 1 == iov.size();
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        for (;;) {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            int rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            size_t produced = buffer.size() - z.avail_out;
            if (produced > 0) {
                std::vector<iovec> out{iovec{buffer.data(), produced}};
                if (!WriteAll(fd, out, error)) {
                    ok = false;
                    break;
                }
            }
            // The last piece ends at Z_STREAM_END. An earlier piece is done when its input is used
            // up and deflate left output space free.
            if (rc == Z_STREAM_END || (!last && z.avail_in == 0 && z.avail_out != 0))
                break;
            // Z_BUF_ERROR only means no progress was possible on this call, so it is not a
            // failure.
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                why = "zlib failed to compress the movie";
                ok = false;
                break;
            }
        }
    }
    deflateEnd(&z);
    return ok;
}

}  // namespace

void Movie::setCompressed(bool compressed) {
    // Asking for compression below version 6 reports an error and leaves the setting unchanged.
    if (compressed && impl_->version_ < 6) {
        impl_->error("compressed files need version 6 or later; this movie is version " +
                     std::to_string(impl_->version_) + " and stays uncompressed");
        return;
    }
    impl_->compressed = compressed;
}

bool Movie::save(const std::string& path, std::string* errorOut) {
    // Each failure goes both to errorOut and to the movie's error count.
    auto fail = [&](const std::string& why) {
        std::string text = "cannot save the movie " + path + ": " + why;
        if (errorOut)
            *errorOut = text;
        impl_->error(text);
        return false;
    };
    if (path.empty())
        return fail("no file name");
    impl_->finish();
    std::vector<uint8_t> head;
    std::string why;
    if (!impl_->head(head, why))
        return fail(why);
    // The End tag: code 0, length 0, short header.
    uint8_t end[2] = {0, 0};

    // Gathers the header, the committed ranges and the End tag as pointers; nothing is copied.
    // Buffered ranges point into the stream, and nothing appends to it before the write ends.
    std::vector<iovec> iov;
    iov.push_back(iovec{head.data(), head.size()});
    impl_->stream.forEach(impl_->committed, [&iov](const uint8_t* p, size_t n) {
        iov.push_back(iovec{const_cast<uint8_t*>(p), n});
    });
    iov.push_back(iovec{end, 2});

    // A unique temporary file beside the target, renamed over it when complete.
    std::string dir, base;
    // Examples: "out.swf" gives ".", "/a.swf" gives "/", and "movies/" leaves base empty and
    // fails.
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        dir = ".";
        base = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
    if (base.empty())
        return fail("the path names a folder, not a file");
    // A short name, so that a long movie name still leaves room for it.
    std::string temp;
    // The temporary file is created in the target's folder, so the rename stays on one file
    // system.
    int fd = CreateTempFileIn(dir, temp);
    if (fd < 0)
        return fail(SystemText(errno));
    int error = 0;
    std::string zlibWhy;
    bool ok =
        impl_->compressed ? WriteCompressed(fd, iov, error, zlibWhy) : WriteAll(fd, iov, error);
    // A close failure counts only when writing succeeded, so the first error is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename replaces the target in one step, so readers see either the old file or the complete
    // new one.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        DropLiveTempPath(temp);
        // A zlib reason is preferred over the errno text.
        return fail(zlibWhy.empty() ? SystemText(error) : zlibWhy);
    }
    DropLiveTempPath(temp);
    // On success errorOut is cleared, so stale text from an earlier failure does not linger.
    if (errorOut)
        errorOut->clear();
    return true;
}

}  // namespace lv::swf
