#pragma once
// The anchor class of the document engine: its bundle holds the engine's
// string tables (the default one, and "MergeTokenTextSystem").
#include "QVKFoundation/QVKFramework.h"

#include <string>
#include <string_view>

class NS_EXPORT QuiveraEngineFramework : public QVKFramework {
    NS_OBJECT(QuiveraEngineFramework, QVKFramework)
};

// The engine's text for `key` from `table` (the default table when empty), or
// `value` when the table lacks the key.
NS_EXPORT std::string QuiveraEngineLocalizedString(std::string_view key, std::string_view value,
                                                   std::string_view table = {});
