/*
 * Reads a text file whole and picks a reader by what the bytes look like: RTF first, then HTML,
 * else plain text. The first two go to their own readers along with the caller's attribute and
 * error pointers. Plain text is repaired here into UTF-8, byte by byte where needed, and gets just
 * the document type as its attribute.
 */
#include "appkit/RichTextReaders.h"

#include "appkit/AttributeNames.h"
#include "foundation/files/RegularFile.h"

#include <algorithm>
#include <cctype>

namespace ns {

namespace {

// Larger text files are refused rather than read whole into memory.
constexpr std::uint64_t largestTextFile = std::uint64_t(256) << 20;

bool looksLikeHTML(std::string_view bytes, const std::string& path) {
    // Without a dot, rfind gives npos, which wraps to 0 here, so the whole path lands in the
    // extension. The npos test below keeps a file named just "html" from matching.
    std::string extension = path.substr(std::min(path.size(), path.rfind('.') + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (path.rfind('.') != std::string::npos && (extension == "htm" || extension == "html")) return true;
    std::string head(bytes.substr(0, 512));
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The set also holds the three bytes of a UTF-8 byte order mark, so a marked file is still
    // recognised.
    std::size_t start = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return start != std::string::npos &&
           (head.compare(start, 9, "<!doctype") == 0 || head.compare(start, 5, "<html") == 0);
}

} // namespace

Ref<AttributedString> attributedStringFromFile(const std::string& path, Ref<Dictionary>* documentAttributes,
                                               std::string* error) {
    // Opened as any outside file: a pipe or a device in a text file's place
    // must not hang or flood the program.
    std::optional<std::vector<std::uint8_t>> data = readRegularFile(path, {.maxSize = largestTextFile}, error);
    if (!data) return nullptr;
    std::string bytes(data->begin(), data->end());
    // Frees the first copy before a reader builds further ones from a file that may be large.
    data.reset();
    std::size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && bytes.compare(start, 5, "{\\rtf") == 0)
        return attributedStringFromRTF(bytes, documentAttributes, error);
    if (looksLikeHTML(bytes, path)) return attributedStringFromHTML(bytes, documentAttributes, error);
    // Plain text; bytes that start no valid UTF-8 sequence read as Latin-1.
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The lead byte tells the length of its sequence; 0 stands for a byte that cannot lead
        // one, such as a stray continuation byte.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length is checked against the end first, so the loop below never reads past a
        // sequence cut off there.
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (valid) {
            text.append(bytes, i, static_cast<std::size_t>(length));
            i += static_cast<std::size_t>(length);
        } else {
            // The byte E9 with no continuation bytes after it becomes C3 A9. Such a byte takes two
            // in the result, which may thus outgrow the reserved size.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        }
    }
    if (documentAttributes) {
        auto attributes = make<MutableDictionary>();
        attributes->setObjectForKey(String::with(NSPlainTextDocumentType).get(), NSDocumentTypeDocumentAttribute);
        *documentAttributes = Ref<Dictionary>(attributes.get());
    }
    return AttributedString::with(text);
}

std::vector<std::string> textFileTypes() {
    return {"rtf", "txt", "text", "html", "htm"};
}

} // namespace ns
