/*
 * Checks printf-style formatting, log output and the helpers for rectangles, points, sizes and
 * ranges against literal expected results. The formatting tests compare whole strings or, for very
 * large widths, the length of the result. The logging tests pass a message through ns::Log and
 * read it back either from a LogCapture or from standard error redirected into a temporary file.
 * That redirection changes state shared by the whole process, the descriptor and the log sink, so
 * both are put back before the captured text is examined.
 */
#include "foundation/runtime/Format.h"
#include "foundation/values/Geometry.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <unistd.h>

namespace {

// Without a length modifier an integer is taken as 32 bits, so %x of -1 gives ffffffff, while l,
// ll and z keep 64 bits. %c takes a code point and writes UTF-8, so 0xE9 becomes the bytes C3 A9.
// Precision on %s and %@ counts characters, not bytes: %.2@ keeps the letter a and the whole
// four-byte character after it.
TEST(Format, ConversionsFlagsWidthsAndPositions) {
    struct Case {
        std::string got;
        const char* expected;
    } cases[] = {
        {ns::format("%@ - %@ = %@", "NSRangeException", ns::String::with("bad"), nullptr), "NSRangeException - bad = (null)"},
        {ns::format("%d %i %u %ld %lu", -3, 4, 5u, -6L, 7UL), "-3 4 5 -6 7"},
        {ns::format("%x %X %o %#x", 255, 255, 8, 255), "ff FF 10 0xff"},
        {ns::format("%x %X %u %o", -1, -2, -1, -8), "ffffffff FFFFFFFE 4294967295 37777777770"},
        {ns::format("%lx %llu %zx", -1L, -1LL, -2L), "ffffffffffffffff 18446744073709551615 fffffffffffffffe"},
        {ns::format("%5d|%-5d|%05d|%+d", 42, 42, 42, 42), "   42|42   |00042|+42"},
        {ns::format("%.2f %e %g", 3.14159, 1234.5, 0.0001), "3.14 1.234500e+03 0.0001"},
        {ns::format("%c%c", 'o', 0xE9), "o\xC3\xA9"},
        {ns::format("%s and %@", "text", ns::Number::withInt(12)), "text and 12"},
        {ns::format("%2$@ %1$@", "world", "hello"), "hello world"},
        {ns::format("100%% %@", "sure"), "100% sure"},
        {ns::format("%-6@|%3s|", "ab", "abcdef"), "ab    |abcdef|"},
        {ns::format("%.3s", "abcdef"), "abc"},
        {ns::format("%.2@|%.1s|%.2@", "h\xC3\xA9" "llo", "\xC3\xA9" "dith", "a\xF0\x9F\x8E\xB5" "b"), "h\xC3\xA9|\xC3\xA9|a\xF0\x9F\x8E\xB5"},
        {ns::format("%*d", 4, 7), "   7"},
        {ns::format("%p|%5p", static_cast<const void*>(nullptr), nullptr), "0x0|  0x0"},
        {ns::format("Unexpected datasize %d during %@", 12u, "ImageRec"), "Unexpected datasize 12 during ImageRec"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// The argument's own type decides how it is printed when the conversion letter does not suit it:
// the text "12" stays text under %d, and 3.5 prints as a number under %@.
TEST(Format, MismatchedOrMissingArgumentsNeverReadWrongMemory) {
    EXPECT_EQ(ns::format("%d", "12"), "12");
    EXPECT_EQ(ns::format("%@", 3.5), "3.5");
    // With no arguments left, %d falls back to 0 and %@ to (null).
    EXPECT_EQ(ns::format("%d %@"), "0 (null)");
    // Percent signs inside an argument are copied as they are and not parsed as further
    // conversions.
    EXPECT_EQ(ns::format("%s", static_cast<const char*>("%n%n%s")), "%n%n%s");
    EXPECT_EQ(ns::format("trailing %"), "trailing %");
    EXPECT_EQ(ns::format("%q"), "%q");
    // Widths beyond any sensible size are capped, never overflowed.
    EXPECT_EQ(ns::format("%*d|%-*d", INT_MIN, 1, INT64_MIN, 2).size(), 4096u * 2 + 1);
    // The capped width pads the 1 to 4096 characters, and the bar and "ab" add 3. The huge
    // precision leaves "ab" whole.
    EXPECT_EQ(ns::format("%99999999999d|%.99999999999s", 1, "ab").size(), 4096u + 3);
}

TEST(Format, LogGoesToTheInstalledSink) {
    ns::LogCapture capture;
    ns::Log("%@ version %u", "ImageRec", 7u);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0], "ImageRec version 7");
    EXPECT_TRUE(capture.contains("version"));
}

// On standard error a name's control characters cannot drive the terminal;
// a sink still gets the message as it was.
TEST(Format, TheLogOnStandardErrorEscapesControlCharacters) {
    // ESC, BEL, the two-byte control U+009B and the carriage return must be escaped, while
    // newline, tab and the accented letter must pass. The literal is split after \x9b because a
    // hex escape takes in every hex digit that follows and would swallow the 31.
    const std::string message = "cannot open Evil\x1b]0;owned\x07\xc2\x9b"
                                "31m\r.qvdoc\n\tsecond line, caf\xc3\xa9";
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    // Anything already buffered must go to the real standard error, not into the temporary file.
    std::fflush(stderr);
    // Keeps the real standard error open under another descriptor so that it can be restored
    // below.
    int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(captured), STDERR_FILENO);
    // An empty sink sends the log to standard error. The sink it replaces is handed back and must
    // be reinstalled.
    ns::LogSink previous = ns::setLogSink({});
    ns::Log("%@", message);
    ns::setLogSink(std::move(previous));
    // Flushed before the descriptor is switched back, or buffered text would miss the temporary
    // file.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file position with this stream, so the position is at
    // the end after the write.
    std::rewind(captured);
    std::string written;
    // An int keeps EOF distinct from a real 0xff byte.
    for (int c; (c = std::fgetc(captured)) != EOF;)
        written += static_cast<char>(c);
    std::fclose(captured);
    // Searching for the text, not comparing all of it, leaves room for whatever the log puts
    // before the message.
    EXPECT_NE(
        written.find("cannot open Evil\\x1b]0;owned\\x07\\u009b31m\\x0d.qvdoc\n\tsecond line, caf\xc3\xa9\n"),
        std::string::npos)
        << written;

    ns::LogCapture capture;
    ns::Log("%@", message);
    EXPECT_EQ(capture.messages().at(0), message);
}

TEST(Geometry, RectangleHelpers) {
    // The rectangle spans x from 10 to 110 and y from 20 to 70; the expectations below follow from
    // these edges.
    ns::Rect r = ns::MakeRect(10, 20, 100, 50);
    EXPECT_EQ(ns::InsetRect(r, 5, 5), ns::MakeRect(15, 25, 90, 40));
    // The overlap runs from 100 to 110 across and from 60 to 70 down, hence 10 by 10.
    EXPECT_EQ(ns::IntersectionRect(r, ns::MakeRect(100, 60, 50, 50)), ns::MakeRect(100, 60, 10, 10));
    EXPECT_EQ(ns::IntersectionRect(r, ns::MakeRect(500, 500, 1, 1)), ns::ZeroRect);
    // An empty rectangle adds nothing, so its origin at 0, 0 does not stretch the union.
    EXPECT_EQ(ns::UnionRect(r, ns::ZeroRect), r);
    // Edges move outwards to whole numbers: 0.5 to 1.5 becomes 0 to 2.
    EXPECT_EQ(ns::IntegralRect(ns::MakeRect(0.5f, 0.5f, 1, 1)), ns::MakeRect(0, 0, 2, 2));
    EXPECT_EQ(ns::MidX(r), 60);
    EXPECT_EQ(ns::MaxY(r), 70);
    // The bottom edge of a flipped view's rectangle is outside; the top is inside.
    EXPECT_TRUE(ns::MouseInRect({10, 20}, r, true));
    EXPECT_FALSE(ns::MouseInRect({10, 70}, r, true));
    // Without flipping, the two horizontal edges swap roles: y 20 is now outside and y 70 inside.
    EXPECT_FALSE(ns::MouseInRect({10, 20}, r, false));
    EXPECT_TRUE(ns::MouseInRect({10, 70}, r, false));
    EXPECT_EQ(ns::PointInRect({10, 20}, r), ns::MouseInRect({10, 20}, r, true));
    EXPECT_TRUE(ns::LocationInRange(4, {2, 3}));
    // The range covers 2, 3 and 4, so 5 is the first location past it.
    EXPECT_FALSE(ns::LocationInRange(5, {2, 3}));
}

TEST(Geometry, StringFormsBothWays) {
    EXPECT_EQ(ns::StringFromRect(ns::MakeRect(0, 0, 612, 792)), "{{0, 0}, {612, 792}}");
    EXPECT_EQ(ns::StringFromSize({595.5f, 842}), "{595.5, 842}");
    EXPECT_EQ(ns::StringFromRange({3, 4}), "{3, 4}");
    EXPECT_EQ(ns::RectFromString("{{1, 2}, {3, 4}}"), ns::MakeRect(1, 2, 3, 4));
    EXPECT_EQ(ns::SizeFromString("{612, 792}"), (ns::Size{612, 792}));
    // A number missing from the text reads as 0.
    EXPECT_EQ(ns::SizeFromString("{612}"), (ns::Size{612, 0}));
    // Numbers are picked out of surrounding text, so the 4 becomes the width.
    EXPECT_EQ(ns::SizeFromString("A4"), (ns::Size{4, 0}));
    EXPECT_EQ(ns::SizeFromString("garbage"), ns::ZeroSize);
    EXPECT_EQ(ns::PointFromString("{-1.5, 2e1}"), (ns::Point{-1.5f, 20}));
}

TEST(Geometry, RangesReadBackExactly) {
    EXPECT_EQ(ns::RangeFromString(ns::StringFromRange({ns::NotFound, 0})), (ns::Range{ns::NotFound, 0}));
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so reading ranges through
    // float would give 16777216.
    EXPECT_EQ(ns::RangeFromString("{16777217, 3}"), (ns::Range{16777217, 3}));
    EXPECT_EQ(ns::RangeFromString("{4294967295, 1}"), (ns::Range{4294967295u, 1}));
}

} // namespace
