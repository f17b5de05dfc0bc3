#pragma once
// Reading rich text into attributed strings: RTF and HTML to the extent of
// plain text with basic runs (font family and size, bold, italic, underline,
// foreground colour, paragraph alignment) and the document attributes
// "PaperSize", "ViewSize" and "DocumentType". Damaged input gives what could
// be read; input that is not of the format at all gives nil and a reason.
#include "appkit/AttributedString.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <string>
#include <string_view>
#include <vector>

namespace ns {

NS_EXPORT Ref<AttributedString> attributedStringFromRTF(std::string_view rtf, Ref<Dictionary>* documentAttributes,
                                                       std::string* error = nullptr);
NS_EXPORT Ref<AttributedString> attributedStringFromHTML(std::string_view html, Ref<Dictionary>* documentAttributes,
                                                        std::string* error = nullptr);
// A file's text by its content: RTF, HTML (or a ".htm"/".html" name), else
// UTF-8 plain text ("NSPlainText"). Nil with a reason when it cannot be read.
NS_EXPORT Ref<AttributedString> attributedStringFromFile(const std::string& path, Ref<Dictionary>* documentAttributes,
                                                        std::string* error = nullptr);
// The file extensions of the text files attributedStringFromFile reads.
NS_EXPORT std::vector<std::string> textFileTypes();

} // namespace ns
