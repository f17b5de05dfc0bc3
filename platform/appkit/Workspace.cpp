#include "appkit/Workspace.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/files/FileManager.h"
#include "foundation/text/String.h"

#include <cstdlib>

namespace ns {

NS_DEFINE_CLASS_NAMED(Workspace, "NSWorkspace")

Workspace* Workspace::sharedWorkspace() {
    static Ref<Workspace> shared = make<Workspace>();
    return shared.get();
}

std::vector<std::string> Workspace::applicationSearchPath() const {
    if (searchPath_) return *searchPath_;
    std::vector<std::string> folders;
    const char* variable = std::getenv("QUIVERA_APPLICATION_PATH");
    if (!variable) return folders;
    std::string text = variable;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) folders.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::optional<std::string> Workspace::fullPathForApplication(const std::string& name) const {
    std::string folderName = path::pathExtension(name) == "app" ? name : name + ".app";
    for (const std::string& folder : applicationSearchPath()) {
        std::string candidate = path::appendingComponent(folder, folderName);
        bool isDirectory = false;
        if (FileManager::defaultManager()->fileExistsAtPath(candidate, &isDirectory) && isDirectory) return candidate;
    }
    return std::nullopt;
}

} // namespace ns
