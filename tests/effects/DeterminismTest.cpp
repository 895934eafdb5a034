// The same deck gives the same bytes on every run and on several threads at once.

#include <gtest/gtest.h>

#include <thread>

#include "EffectTestSupport.h"
#include "swf/Movie.h"

namespace lv::test {
namespace {

std::vector<uint8_t> DeckBytes() {
    swf::Movie movie(5);
    movie.setDimension(720, 540);
    MovieComposer composer;
    composer.movie = &movie;
    // Twelve slides of 20 builds each: every value of the table, random bars and
    // dissolve several times.
    EXPECT_TRUE(WriteTestDeck(movie, composer, 12, 2, 110));
    EXPECT_EQ(movie.errorCount(), 0);
    return movie.toBytes();
}

TEST(Determinism, SameDeckSameBytes) {
    const std::vector<uint8_t> first = DeckBytes();
    EXPECT_EQ(DeckBytes(), first);
    std::vector<uint8_t> a, b;
    std::thread one([&] { a = DeckBytes(); });
    std::thread two([&] { b = DeckBytes(); });
    one.join();
    two.join();
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, first);
}

}  // namespace
}  // namespace lv::test
