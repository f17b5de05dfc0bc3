#pragma once
// The text view's smart-insert rule (smartInsertForString:replacingRange:
// beforeString:afterString:): the spaces to put around a string that
// replaces a range so that it does not run into the words beside it. A space
// goes before when the character before the range is neither white space nor
// an opening bracket or quote and the string does not begin with white space
// or closing punctuation; a space goes after when the character after the
// range is neither white space nor punctuation and the string does not end
// with white space. Empty strings (and no string) mean no space.
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <string_view>

namespace ns {

class TextView;

NS_EXPORT void smartInsertForString(const TextView* view, std::string_view string, Range replacing,
                                    std::string* before, std::string* after);
// The rule over plain characters, for callers without a view.
NS_EXPORT void smartInsertForString(const std::u16string& text, std::string_view string, Range replacing,
                                    std::string* before, std::string* after);

} // namespace ns
