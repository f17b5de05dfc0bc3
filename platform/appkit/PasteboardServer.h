#pragma once
// Where the pasteboards keep their contents. Headless, a LocalPasteboardServer
// holds them in the process; a display backend installs a server over the
// display's clipboard and selection, which other programs also read and
// write. Owners and their lazy provision stay with the Pasteboard objects of
// this process: the server only keeps types, bytes and the change count.
#include "foundation/runtime/Object.h"
#include "foundation/values/Data.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ns {

class NS_EXPORT PasteboardServer {
public:
    virtual ~PasteboardServer() = default;

    // Replaces the pasteboard's types, dropping its data; answers the new change count.
    virtual int declareTypes(const std::string& pasteboard, const std::vector<std::string>& types) = 0;
    // Adds the types not yet present, keeping the data; answers the change count.
    virtual int addTypes(const std::string& pasteboard, const std::vector<std::string>& types) = 0;
    virtual std::vector<std::string> types(const std::string& pasteboard) const = 0;
    virtual int changeCount(const std::string& pasteboard) const = 0;
    // False, keeping nothing, when the type is not declared.
    virtual bool setData(const std::string& pasteboard, const std::string& type, Ref<Data> data) = 0;
    // Nil when the type is not declared or its data not yet provided.
    virtual Ref<Data> data(const std::string& pasteboard, const std::string& type) const = 0;
    // Forgets the pasteboard's contents.
    virtual void release(const std::string& pasteboard) = 0;

    // The server in use (a LocalPasteboardServer until one is installed).
    static PasteboardServer& current();
    static void install(std::shared_ptr<PasteboardServer> server);
};

class NS_EXPORT LocalPasteboardServer final : public PasteboardServer {
public:
    int declareTypes(const std::string& pasteboard, const std::vector<std::string>& types) override;
    int addTypes(const std::string& pasteboard, const std::vector<std::string>& types) override;
    std::vector<std::string> types(const std::string& pasteboard) const override;
    int changeCount(const std::string& pasteboard) const override;
    bool setData(const std::string& pasteboard, const std::string& type, Ref<Data> data) override;
    Ref<Data> data(const std::string& pasteboard, const std::string& type) const override;
    void release(const std::string& pasteboard) override;

private:
    struct Contents {
        int changeCount = 0;
        std::vector<std::string> types;
        std::map<std::string, Ref<Data>> data;
    };
    const Contents* find(const std::string& pasteboard) const;
    std::map<std::string, Contents> boards_;
    // Change counts keep rising across a release, so that an owner's count never comes back.
    int lastChangeCount_ = 0;
};

} // namespace ns
