/*
 * Tests ModuleMap, which ReadModuleMap fills from text in the /proc/<pid>/maps format, and the
 * frame-pointer walk that depends on it. The map tests write text to a temporary file, look
 * addresses up with FindMapping, read paths back with MappingPath and probe IsWritableRange. The
 * walk test builds a chain of frames by hand inside a vector. It reads the live /proc/self/maps so
 * that the vector's memory is found as writable.
 */
#include "diagnostics/ModuleMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "diagnostics/StackWalk.h"

namespace lv::diagnostics {
namespace {

// ModuleMap is large; tests keep it on the heap.
std::unique_ptr<ModuleMap> ReadText(const std::string& text) {
    std::string path = lv::test::MakeTempDir("maps") + "/maps";
    lv::test::WriteFile(path, text);
    auto map = std::make_unique<ModuleMap>();
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros only work in functions
    // returning void; the map is returned even when reading fails.
    EXPECT_TRUE(ReadModuleMap(*map, path.c_str()));
    return map;
}

TEST(ModuleMap, ParsesLinesAndFindsAddresses) {
    auto map = ReadText(
        "00400000-00452000 r-xp 00000000 08:02 173521      /usr/bin/dbus-daemon\n"
        "00651000-00652000 r--p 00051000 08:02 173521      /usr/bin/dbus-daemon\n"
        "00652000-00655000 rw-p 00052000 08:02 173521      /usr/bin/dbus-daemon\n"
        "00655000-00656000 rw-p 00000000 00:00 0 \n"
        "00e03000-00e24000 rw-p 00000000 00:00 0                                  [heap]\n"
        "7f0000000000-7f0000001000 r-xp 0001a000 fd:01 42 /opt/with space/libx.so (deleted)");
    // Six lines make six mappings: the anonymous line with a trailing space, and the last line
    // with no newline, both count.
    ASSERT_EQ(map->count, 6u);
    struct Case {
        uint64_t address;
        const char* path;  // null: not mapped
        uint64_t offset;
    };
    // Ends are exclusive: 0x451fff lies in the first mapping, 0x452000 in none. An anonymous
    // mapping gives an empty path, not null. A path keeps its inner space and its " (deleted)"
    // suffix, and offset is the third column.
    const Case cases[] = {
        {0x400000, "/usr/bin/dbus-daemon", 0},
        {0x451fff, "/usr/bin/dbus-daemon", 0},
        {0x452000, nullptr, 0},
        {0x651000, "/usr/bin/dbus-daemon", 0x51000},
        {0x655800, "", 0},
        {0xe03000, "[heap]", 0},
        {0x7f0000000010, "/opt/with space/libx.so (deleted)", 0x1a000},
        {0x7f0000001000, nullptr, 0},
        {0, nullptr, 0},
    };
    for (const Case& c : cases) {
        const Mapping* m = FindMapping(*map, c.address);
        if (!c.path) {
            EXPECT_EQ(m, nullptr) << std::hex << c.address;
            continue;
        }
        ASSERT_NE(m, nullptr) << std::hex << c.address;
        EXPECT_STREQ(MappingPath(*map, *m), c.path);
        EXPECT_EQ(m->offset, c.offset);
    }
    EXPECT_TRUE(map->mappings[0].executable && !map->mappings[0].writable);
    // Writable ranges may span adjacent mappings, but not a gap or a read-only mapping.
    EXPECT_TRUE(IsWritableRange(*map, 0x654ff8, 16));
    EXPECT_FALSE(IsWritableRange(*map, 0x655ff8, 16));
    EXPECT_FALSE(IsWritableRange(*map, 0x651ff8, 16));
    EXPECT_FALSE(IsWritableRange(*map, 0x400000, 8));
    // Adding 16 to UINT64_MAX - 4 overflows; the range is refused rather than wrapping to a small
    // end address.
    EXPECT_FALSE(IsWritableRange(*map, UINT64_MAX - 4, 16));
}

TEST(ModuleMap, OverlongLinesAreCutNotLost) {
    // A 9000-character path is longer than a line the reader keeps whole. More than 4000
    // characters of it survive, and the next line is still read as its own mapping.
    std::string longPath = "/" + std::string(9000, 'p');
    auto map = ReadText("1000-2000 r-xp 00000000 08:02 1 " + longPath +
                        "\n3000-4000 rw-p 00000000 00:00 0\n");
    ASSERT_EQ(map->count, 2u);
    EXPECT_GT(std::string(MappingPath(*map, map->mappings[0])).size(), 4000u);
    EXPECT_NE(FindMapping(*map, 0x3000), nullptr);
}

TEST(ModuleMap, MissingFileFails) {
    auto map = std::make_unique<ModuleMap>();
    // An unreadable file makes ReadModuleMap return false.
    EXPECT_FALSE(ReadModuleMap(*map, "/nonexistent/maps"));
}

// Frames laid out by hand in writable memory: [fp] = caller's frame, [fp + 8] = return.
TEST(StackWalk, FollowsFramePointersWhileTheyAreAlignedHigherAndWritable) {
    // Static const data sits in a read-only mapping, giving a frame address that is mapped but not
    // writable.
    static const char readOnly[64] = "constant";
    // Slots are 8 bytes, so each at(n) is 8-aligned. Frames sit at slots 4, 10 and 20, rising as
    // callers' frames do on a real stack.
    std::vector<uint64_t> stack(64, 0);
    auto at = [&](size_t slot) { return reinterpret_cast<uint64_t>(&stack[slot]); };
    auto map = std::make_unique<ModuleMap>();
    struct Case {
        const char* what;
        uint64_t thirdFrame;  // what the second frame says its caller's frame is
        size_t frames;
    };
    // Only the second frame's link varies. A link equal to the current frame, at(10), also ends
    // the walk, so the next frame must be strictly higher.
    const Case cases[] = {
        {"chain ends at a null frame pointer", 0, 2},
        {"next frame higher, aligned and writable", at(20), 3},
        {"next frame not a multiple of 8", at(20) + 4, 2},
        {"next frame below the current one", at(2), 2},
        {"next frame equal to the current one", at(10), 2},
        {"next frame in read-only memory", reinterpret_cast<uint64_t>(readOnly) & ~7ull, 2},
        {"next frame unmapped", 0x10, 2},
    };
    for (const Case& c : cases) {
        std::fill(stack.begin(), stack.end(), 0);
        stack[4] = at(10);  // first frame -> second
        stack[5] = 0x1111;
        stack[10] = c.thirdFrame;  // second frame -> third
        stack[11] = 0x2222;
        stack[20] = 0;  // third frame ends the chain
        stack[21] = 0x3333;
        // Read from the live process so that the vector's heap memory and readOnly are found with
        // their real permissions.
        ASSERT_TRUE(ReadModuleMap(*map, "/proc/self/maps"));
        StackFrame frames[16];
        // Frame 0 pairs the given address 0xAAAA with frame pointer at(4). Each later frame takes
        // its address from [fp + 8] and its frame from [fp].
        size_t count = WalkFramePointers(*map, 0xAAAA, at(4), frames, 16);
        EXPECT_EQ(count, c.frames) << c.what;
        EXPECT_EQ(frames[0].address, 0xAAAAu);
        EXPECT_EQ(frames[0].frame, at(4));
        EXPECT_EQ(frames[1].address, 0x1111u);
        EXPECT_EQ(frames[1].frame, at(10));
        if (count == 3) {
            EXPECT_EQ(frames[2].address, 0x2222u);
        }
    }
    // A frame pointer that is itself bad gives the interrupted instruction alone.
    StackFrame frames[4];
    // 0x10 is unmapped and at(4) + 3 is not 8-aligned, so no caller is read at all.
    EXPECT_EQ(WalkFramePointers(*map, 0xAAAA, 0x10, frames, 4), 1u);
    EXPECT_EQ(WalkFramePointers(*map, 0xAAAA, at(4) + 3, frames, 4), 1u);
}

}  // namespace
}  // namespace lv::diagnostics
