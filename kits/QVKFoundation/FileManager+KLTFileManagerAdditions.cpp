/*
 * Finds a free file name by counting upward, and creates a folder with its missing parents, giving
 * permissions just to the folders it found missing. Both work through the file manager passed in
 * and are also entered in its method table.
 */
#include "QVKFoundation/FileManager+KLTFileManagerAdditions.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"

#include <filesystem>

std::string KLTUnusedFilenameWithTemplateFilename(const ns::FileManager* manager, const std::string& templatePath) {
    auto exists = [manager](const std::string& path) {
        // Either query finding something makes the name count as taken.
        return manager->fileExistsAtPath(path) || manager->attributesOfItemAtPath(path, false).has_value();
    };
    if (!exists(templatePath)) return templatePath;
    std::filesystem::path path(templatePath);
    std::string folder = path.parent_path().string();
    std::string stem = path.stem().string();
    std::string extension = path.extension().string();
    // Counting starts at 2, the taken file being the first: "/a/Note.txt" leads to "/a/Note
    // 2.txt", then "/a/Note 3.txt".
    for (int n = 2;; ++n) {
        std::string candidate = (folder.empty() ? "" : folder + "/") + stem + " " + std::to_string(n) + extension;
        if (!exists(candidate)) return candidate;
    }
}

bool KLTCreateDirectoriesAtPath(const ns::FileManager* manager, const std::string& path, ns::Dictionary* attributes) {
    if (path.empty()) return false;
    bool isDirectory = false;
    if (manager->fileExistsAtPath(path, &isDirectory)) return isDirectory;
    std::vector<std::string> made;
    // Collected before creation, since afterwards the new folders could not be told from the old.
    for (std::filesystem::path p(path); !p.empty() && !manager->fileExistsAtPath(p.string()); p = p.parent_path()) {
        made.push_back(p.string());
        // A root is its own parent, so the walk would not end without this.
        if (p == p.parent_path()) break;
    }
    if (!manager->createDirectoryAtPath(path, true)) return false;
    ns::Object* permissions = attributes ? attributes->objectForKey("NSFilePosixPermissions") : nullptr;
    if (permissions) {
        auto mode = static_cast<std::filesystem::perms>(ns::fromObject<long long>(permissions) & 07777);
        std::error_code ignored;
        // Deepest folder first, so a mode that closes a parent does not block its children.
        // Failures here leave the answer true.
        for (const std::string& folder : made) std::filesystem::permissions(folder, mode, ignored);
    }
    return true;
}

NS_DEFINE_CATEGORY(KLTRegisterFileManagerAdditions) {
    ns::Category<ns::FileManager>()
        .method("unusedFilenameWithTemplateFilename:", &KLTUnusedFilenameWithTemplateFilename)
        .method("createDirectoriesAtPath:attributes:", &KLTCreateDirectoriesAtPath);
}
