#pragma once
// The workspace's application lookup. Applications are folders named
// "<name>.app" found on a search path: the one set, else the folders of
// $QUIVERA_APPLICATION_PATH (separated by ':'). By default the path is empty
// and no application is present.
#include "foundation/runtime/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace ns {

class NS_EXPORT Workspace : public Object {
    NS_OBJECT(Workspace, Object)
    static Workspace* sharedWorkspace();

    std::optional<std::string> fullPathForApplication(const std::string& name) const;
    void setApplicationSearchPath(std::vector<std::string> folders) { searchPath_ = std::move(folders); }
    std::vector<std::string> applicationSearchPath() const;

private:
    std::optional<std::vector<std::string>> searchPath_;
};

} // namespace ns
