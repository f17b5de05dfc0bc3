/*
 * Turns a format string and a list of typed arguments into text. The scanner in formatWithArgs
 * reads each conversion piece by piece, fetches its argument, and asks that argument for the form
 * the conversion needs: signed, unsigned, real, text or pointer. Numbers then go through snprintf
 * with a rebuilt specification, while text and characters are padded here. An argument can call
 * back into the formatter for a pointer's text, and that inner call ends because %p asks for the
 * address and not for text.
 */
#include "foundation/runtime/Format.h"

#include "foundation/runtime/Object.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ns {

// Text is read as a leading decimal number, so "12abc" gives 12 and "abc" gives 0. A nil object
// also gives 0.
std::int64_t FormatArg::asSigned() const {
    switch (kind_) {
    case Kind::Signed: return i_;
    case Kind::Unsigned: return static_cast<std::int64_t>(u_);
    case Kind::Real: return static_cast<std::int64_t>(d_);
    case Kind::Pointer: return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer_));
    // The view need not end in a zero byte, which strtoll relies on, hence the copy into a string.
    case Kind::Text: return std::strtoll(std::string(text_).c_str(), nullptr, 10);
    case Kind::Obj: return object_ ? std::strtoll(asText().c_str(), nullptr, 10) : 0;
    }
    return 0;
}

// Other kinds pass through the signed form first, so a signed -1 becomes the largest 64-bit value.
std::uint64_t FormatArg::asUnsigned() const {
    return kind_ == Kind::Unsigned ? u_ : static_cast<std::uint64_t>(asSigned());
}

double FormatArg::asReal() const {
    switch (kind_) {
    case Kind::Real: return d_;
    case Kind::Unsigned: return static_cast<double>(u_);
    case Kind::Text: return std::strtod(std::string(text_).c_str(), nullptr);
    case Kind::Obj: return object_ ? std::strtod(asText().c_str(), nullptr) : 0.0;
    // Signed numbers and pointers arrive here and are converted from their integer form.
    default: return static_cast<double>(asSigned());
    }
}

std::string FormatArg::asText() const {
    switch (kind_) {
    case Kind::Text: return std::string(text_);
    case Kind::Obj:
        if (!object_) return "(null)";
        if (auto* s = ns::dynamicCast<const String>(object_)) return s->string();
        return object_->description();
    // Re-enters the formatter with a pointer argument; null is answered before that, so it reads
    // "(null)" here but 0x0 under %p.
    case Kind::Pointer: return pointer_ ? format("%p", pointer_) : "(null)";
    case Kind::Real: {
        char buf[64];
        // %g keeps six significant digits, so 1234567.0 reads 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%g", d_);
        return buf;
    }
    case Kind::Unsigned: return std::to_string(u_);
    case Kind::Signed: return std::to_string(i_);
    }
    return {};
}

// Numbers and text have no address to show and answer null, which %p then prints as 0x0.
const void* FormatArg::asPointer() const {
    return kind_ == Kind::Pointer ? pointer_ : kind_ == Kind::Obj ? object_ : nullptr;
}

namespace {

// printf with a conversion we built ourselves from checked pieces.
template <class V>
void appendPrintf(std::string& out, const std::string& spec, V value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0) return;
    // snprintf returns the length without the terminating zero, so a result of 127 characters fits
    // the 128 bytes and one of 128 needs the second pass.
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    // One byte more than the text, for the terminator that snprintf writes; the resize below drops
    // it again.
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    out += big;
}

void appendPadded(std::string& out, std::string text, int width, bool left, int precision) {
    // Precision counts UTF-16 units, and never cuts a character in two.
    if (precision >= 0) text.resize(utf8OffsetOfUtf16Index(text, static_cast<std::size_t>(precision)));
    // Width counts characters, not bytes.
    int length = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte "é"
    // counts as 1.
    for (unsigned char c : text) length += (c & 0xC0) != 0x80;
    std::string pad(width > length ? static_cast<std::size_t>(width - length) : 0, ' ');
    out += left ? text + pad : pad + text;
}

} // namespace

std::string formatWithArgs(std::string_view fmt, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(fmt.size() + 16 * args.size());
    std::size_t next = 0;
    // Positions count from 1, and 0 means the next argument in order. An explicit position does
    // not move that counter: in "%2$@ %@" the second conversion takes the first argument. Past the
    // end of the list the answer is null, and each caller supplies a substitute.
    auto take = [&](std::size_t position) -> const FormatArg* {
        std::size_t index = position ? position - 1 : next++;
        return index < args.size() ? &args[index] : nullptr;
    };
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // Remembers where the percent sign stood, so that an unfinished or unknown conversion can
        // be copied out as written.
        std::size_t start = i++;
        if (i >= fmt.size()) {
            out += '%';
            break;
        }
        if (fmt[i] == '%') {
            out += '%';
            continue;
        }
        // %[n$][flags][width][.precision][length]conversion
        std::size_t position = 0;
        {
            // Looks ahead with its own index, because digits are a position only when '$' follows.
            // In "%12d" i stays put and the 12 is read again as the width.
            std::size_t j = i, n = 0;
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') n = n * 10 + (fmt[j++] - '0');
            if (j < fmt.size() && fmt[j] == '$' && j > i) {
                position = n;
                i = j + 1;
            }
        }
        std::string flags;
        while (i < fmt.size() && std::string_view("-+ #0'").find(fmt[i]) != std::string_view::npos) {
            // The apostrophe flag is accepted but dropped, so it never reaches snprintf.
            if (fmt[i] != '\'') flags += fmt[i];
            ++i;
        }
        int width = -1, precision = -1;
        if (i < fmt.size() && fmt[i] == '*') {
            // A starred width uses up an argument before the value does. With -5 and 42, "%*d"
            // becomes left-aligned with width 5.
            const FormatArg* a = take(0);
            // Clamped before negating: the most negative int has no positive twin.
            width = a ? static_cast<int>(std::clamp<std::int64_t>(a->asSigned(), -4096, 4096)) : 0;
            if (width < 0) {
                flags += '-';
                width = -width;
            }
            ++i;
        } else {
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
                width = std::min((width < 0 ? 0 : width) * 10 + (fmt[i++] - '0'), 4096);
        }
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            // A point with no digits after it means precision 0, while -1 stands for no precision
            // at all.
            precision = 0;
            if (i < fmt.size() && fmt[i] == '*') {
                const FormatArg* a = take(0);
                precision = a ? static_cast<int>(std::clamp<std::int64_t>(a->asSigned(), -1, 4096)) : 0;
                ++i;
            } else {
                while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') precision = std::min(precision * 10 + (fmt[i++] - '0'), 4096);
            }
        }
        // The length letters are consumed and not copied to the specification, since the integer
        // cases add their own "ll" to match the value they pass. Only l, q, j, z and t mark the
        // value as 64-bit; h and L do not.
        bool wide = false;
        for (; i < fmt.size() && std::string_view("hlqLjzt").find(fmt[i]) != std::string_view::npos; ++i)
            wide = wide || std::string_view("lqjzt").find(fmt[i]) != std::string_view::npos;
        // The format ended before a conversion letter, so "%5" at the end comes out as "%5".
        if (i >= fmt.size()) {
            out.append(fmt.substr(start));
            break;
        }
        char conversion = fmt[i];
        width = std::min(width, 4096);
        precision = std::min(precision, 4096);
        std::string spec = "%" + flags;
        if (width >= 0) spec += std::to_string(width);
        if (precision >= 0) spec += "." + std::to_string(precision);
        bool left = flags.find('-') != std::string::npos;
        const FormatArg* arg = nullptr;
        switch (conversion) {
        case '@':
        case 's':
        case 'S':
            arg = take(position);
            appendPadded(out, arg ? arg->asText() : std::string("(null)"), width, left, precision);
            break;
        case 'd':
        case 'i':
            arg = take(position);
            // The argument is widened to long long to agree with "lld", whatever its own type; a
            // missing one prints as 0.
            appendPrintf(out, spec + "lld", static_cast<long long>(arg ? arg->asSigned() : 0));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            arg = take(position);
            // A negative number without a 64-bit length modifier shows its 32-bit pattern, as %x of an int -1 is ffffffff.
            appendPrintf(out, spec + "ll" + conversion,
                         static_cast<unsigned long long>(!arg ? 0
                                                         : !wide && arg->kind() == FormatArg::Kind::Signed && arg->asSigned() < 0
                                                             ? arg->asUnsigned() & 0xFFFFFFFFu
                                                             : arg->asUnsigned()));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            arg = take(position);
            appendPrintf(out, spec + conversion, arg ? arg->asReal() : 0.0);
            break;
        case 'c':
        case 'C': {
            arg = take(position);
            std::uint32_t code = arg ? static_cast<std::uint32_t>(arg->asUnsigned()) : 0;
            // Precision is passed as -1, so one written in the format has no effect on a
            // character.
            appendPadded(out, utf8FromCodePoint(code), width, left, -1);
            break;
        }
        case 'p': {
            arg = take(position);
            const void* pointer = arg ? arg->asPointer() : nullptr;
            // glibc writes a null pointer as "(nil)"; the platform wrote 0x0.
            if (pointer)
                appendPrintf(out, spec + "p", pointer);
            else
                appendPadded(out, "0x0", width, left, -1);
            break;
        }
        // No value argument is taken here, so the next conversion still gets it.
        default:
            // Not a conversion: keep the text as written.
            out.append(fmt.substr(start, i - start + 1));
            break;
        }
    }
    return out;
}

} // namespace ns
