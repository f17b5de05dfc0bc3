// Writes a plug-in bundle's Info.plist with the classes its module defines,
// so that the program can tell which bundle holds a class before it loads
// any (foundation/files/BundlesOnDemand.h). Run by the build after the module
// is linked (cmake/QuiveraBundle.cmake):
//
//   quivera_bundle_classes MODULE TEMPLATE OUTPUT [REASON]
//
// TEMPLATE is the Info.plist the build wrote; OUTPUT gets it with the key
// "QVBundleClasses" (each class's name with its superclass's), and with
// "QVBundleLoadsAtLaunch" when loading the module does more than register
// its classes: REASON (what the build found), or categories that add
// operations to classes of other modules. The module is loaded in a child
// process, so a module that cannot load, or crashes as it does, only leaves
// the list out: such a bundle is loaded at launch as before.
#include "foundation/files/BundlesOnDemand.h"
#include "foundation/files/FileManager.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct ModuleClasses {
    std::vector<std::pair<std::string, std::string>> classes;
    bool addsOperations = false;
};

// In the child: loads the module and writes one line per class
// ("class<TAB>name<TAB>superclass") and "adds-operations" when its
// registration changed other classes' tables.
[[noreturn]] void listClasses(const std::string& module, int out) {
    std::string lines;
    std::size_t changesBefore = 0;
    ns::RegistrationFailureCollector collector;
    // Asked after the libraries the module brings in have registered and
    // before its own classes and categories do.
    collector.admitModule(module, [&](const std::vector<ns::Class*>& classes) {
        changesBefore = ns::Class::checkpoint().changes;
        for (ns::Class* cls : classes)
            lines += "class\t" + cls->name() + "\t" + (cls->superclass() ? cls->superclass()->name() : "") + "\n";
        return std::string();
    });
    ns::Class::checkpoint(); // records table changes from here on
    if (!dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL) || !collector.failures().empty()) _exit(1);
    if (ns::Class::checkpoint().changes > changesBefore) lines += "adds-operations\n";
    for (std::size_t written = 0; written < lines.size();) {
        ssize_t n = write(out, lines.data() + written, lines.size() - written);
        if (n <= 0) _exit(1);
        written += static_cast<std::size_t>(n);
    }
    // No exit handlers: the plug-in's static objects are not the build's concern.
    _exit(0);
}

std::optional<ModuleClasses> classesOfModule(const std::string& module) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(pipeEnds[0]);
        listClasses(module, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    ModuleClasses found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "adds-operations") {
            found.addsOperations = true;
            continue;
        }
        std::size_t name = line.find('\t'), superclass = line.find('\t', name + 1);
        if (line.compare(0, name, "class") != 0 || superclass == std::string::npos) continue;
        found.classes.emplace_back(line.substr(name + 1, superclass - name - 1), line.substr(superclass + 1));
    }
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s MODULE TEMPLATE OUTPUT [REASON]\n", argv[0]);
        return 2;
    }
    char resolved[PATH_MAX];
    std::string module = realpath(argv[1], resolved) ? resolved : argv[1];
    std::string reason = argc == 5 ? argv[4] : "";
    auto* fileManager = ns::FileManager::defaultManager();
    ns::Ref<ns::Data> templateBytes = fileManager->contentsAtPath(argv[2]);
    ns::Ref<ns::Dictionary> info =
        templateBytes ? ns::dynamicCast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(templateBytes->span()))
                      : nullptr;
    if (!info) {
        std::fprintf(stderr, "%s: %s is no property list dictionary\n", argv[0], argv[2]);
        return 1;
    }
    auto entries = ns::dynamicCast<ns::MutableDictionary>(info->mutableCopy());
    if (std::optional<ModuleClasses> found = classesOfModule(module); found && !found->classes.empty()) {
        auto classes = ns::make<ns::MutableDictionary>();
        for (const auto& [name, superclass] : found->classes)
            classes->setObjectForKey(ns::String::with(superclass), name);
        entries->setObjectForKey(classes, ns::QVBundleClassesKey);
        if (found->addsOperations)
            reason += std::string(reason.empty() ? "" : "; ") + "it adds operations to classes of other modules";
    }
    if (!reason.empty()) entries->setObjectForKey(ns::String::with(reason), ns::QVBundleLoadsAtLaunchKey);
    ns::Ref<ns::Data> bytes = ns::PropertyListSerialization::dataWithPropertyList(entries.get(), ns::PropertyListFormat::XML);
    // Left alone when unchanged, so that nothing downstream sees it as new.
    ns::Ref<ns::Data> existing = fileManager->contentsAtPath(argv[3]);
    if (existing && std::equal(existing->span().begin(), existing->span().end(), bytes->span().begin(), bytes->span().end()))
        return 0;
    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes->bytes()), static_cast<std::streamsize>(bytes->length()));
    if (!file.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
