#pragma once
// The pasteboards over the display's clipboard. The display library carries
// only text between programs, so the general pasteboard's string type is
// exchanged with the clipboard (written as it is set, read when another
// program has put text there since); every other type and pasteboard stays in
// this process, as headless.
#include "appkit/PasteboardServer.h"

namespace ns {

class NS_EXPORT SDLClipboard final : public PasteboardServer {
public:
    int declareTypes(const std::string& pasteboard, const std::vector<std::string>& types) override;
    int addTypes(const std::string& pasteboard, const std::vector<std::string>& types) override;
    std::vector<std::string> types(const std::string& pasteboard) const override;
    int changeCount(const std::string& pasteboard) const override;
    bool setData(const std::string& pasteboard, const std::string& type, Ref<Data> data) override;
    Ref<Data> data(const std::string& pasteboard, const std::string& type) const override;
    void release(const std::string& pasteboard) override;

private:
    // Takes in text another program put on the clipboard.
    void takeOutsideText(const std::string& pasteboard) const;

    mutable LocalPasteboardServer local_;
    // The clipboard's text as we last wrote or read it.
    mutable std::string known_;
};

} // namespace ns
