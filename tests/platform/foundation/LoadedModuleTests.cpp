#include "foundation/files/LoadedModule.h"

#include "foundation/files/LoadableModule.h"
#include "foundation/runtime/LoadedObject.h"

#include "support/ScratchFolder.h"

#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <link.h>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using ns::LoadedModule;

// A copy of a built module: a file of its own, which the loader has not seen.
std::string copyOfModule(std::string_view built, const std::string& path) {
    std::filesystem::copy_file(std::string(QUIVERA_LOADED_MODULES) + "/" + std::string(built), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

std::optional<ns::RegularFile> checkedModule(const std::string& path) {
    std::string error;
    std::optional<ns::RegularFile> file = ns::openLoadableModule(path, &error);
    EXPECT_TRUE(file) << error;
    return file;
}

std::optional<LoadedModule> loadedModule(ns::RegularFile file) {
    std::string error;
    std::optional<LoadedModule> module = LoadedModule::load(std::move(file), RTLD_NOW | RTLD_LOCAL, &error);
    EXPECT_TRUE(module) << error;
    return module;
}

using MarkFunction = int (*)();

MarkFunction markFunctionOf(const LoadedModule& module) {
    return reinterpret_cast<MarkFunction>(dlsym(module.handle(), "quiveraLoadedModuleMark"));
}

int markOf(const LoadedModule& module) {
    MarkFunction mark = markFunctionOf(module);
    return mark ? mark() : 0;
}

// The file checked is the file loaded: another module put in its place
// between the check and the load (a module cut short, in an attack) is not.
TEST(LoadedModule, LoadsTheCheckedFileWhateverThePathNamesByThen) {
    ScratchFolder dir;
    std::string path = copyOfModule("LoadedModule1.so", dir / "Module.so");
    std::string other = copyOfModule("LoadedModule2.so", dir / "Other.so");
    std::optional<ns::RegularFile> file = checkedModule(path);
    ASSERT_TRUE(file);
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    std::optional<LoadedModule> module = loadedModule(std::move(*file));
    ASSERT_TRUE(module);
    EXPECT_EQ(markOf(*module), 1);
}

// The loader knows the module by its descriptor's name; the module's
// classes are told by their file and by the loader's record of it.
TEST(LoadedModule, IsKnownByItsDescriptorAndNamedByItsFile) {
    ScratchFolder dir;
    std::string path = copyOfModule("LoadedModule1.so", dir / "Module.so");
    std::string link = dir / "Link.so";
    std::filesystem::create_symlink(path, link);
    std::optional<ns::RegularFile> file = checkedModule(link);
    ASSERT_TRUE(file);
    std::string loaderName = LoadedModule::loaderName(*file);
    std::optional<LoadedModule> module = loadedModule(std::move(*file));
    ASSERT_TRUE(module);
    MarkFunction mark = markFunctionOf(*module);
    ASSERT_TRUE(mark);
    Dl_info info{};
    ASSERT_TRUE(dladdr(reinterpret_cast<void*>(mark), &info));
    EXPECT_EQ(std::string(info.dli_fname), loaderName);
    EXPECT_EQ(ns::detail::loadedObjectFile(info.dli_fname), std::filesystem::canonical(path).string())
        << "the file behind the link";
    dl_find_object found{};
    ASSERT_EQ(_dl_find_object(reinterpret_cast<void*>(mark), &found), 0);
    EXPECT_EQ(found.dlfo_link_map, module->linkMap());
}

// Asked for a name it knows, the loader answers the module it knows by it
// without opening anything: a descriptor whose number went to another file
// while its module stayed would load the old module in the new one's place.
TEST(LoadedModule, ADescriptorsNameNeverPassesToAnotherModule) {
    struct Case {
        const char* name;
        std::function<void(std::optional<LoadedModule>&, const std::string& path)> afterLoading;
    } cases[] = {
        {"KeptForGood", [](std::optional<LoadedModule>& module, const std::string&) { std::move(*module).keepForGood(); }},
        {"UnloadedWhileLoadedElsewhere",
         [](std::optional<LoadedModule>& module, const std::string& path) {
             void* elsewhere = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
             ASSERT_TRUE(elsewhere);
             module.reset();
             // Left loaded: the descriptor stays open with it.
             void* stillLoaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
             EXPECT_TRUE(stillLoaded);
             if (stillLoaded) dlclose(stillLoaded);
         }},
        {"Unloaded", [](std::optional<LoadedModule>& module, const std::string&) { module.reset(); }},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        std::string first = copyOfModule("LoadedModule1.so", dir / (std::string(c.name) + "-first.so"));
        std::optional<ns::RegularFile> file = checkedModule(first);
        ASSERT_TRUE(file) << c.name;
        std::optional<LoadedModule> module = loadedModule(std::move(*file));
        ASSERT_TRUE(module) << c.name;
        ASSERT_EQ(markOf(*module), 1) << c.name;
        c.afterLoading(module, first);

        std::string next = copyOfModule("LoadedModule2.so", dir / (std::string(c.name) + "-next.so"));
        std::optional<ns::RegularFile> nextFile = checkedModule(next);
        ASSERT_TRUE(nextFile) << c.name;
        std::optional<LoadedModule> nextModule = loadedModule(std::move(*nextFile));
        ASSERT_TRUE(nextModule) << c.name;
        EXPECT_EQ(markOf(*nextModule), 2) << c.name << ": the module loaded last is the one asked for";
    }
}

TEST(LoadedModule, TheLoadersRefusalNamesTheFile) {
    ScratchFolder dir;
    std::string path = copyOfModule("LoadedModuleUnresolved.so", dir / "Unresolved.so");
    std::optional<ns::RegularFile> file = checkedModule(path);
    ASSERT_TRUE(file);
    std::string error;
    EXPECT_FALSE(LoadedModule::load(std::move(*file), RTLD_NOW | RTLD_LOCAL, &error));
    EXPECT_NE(error.find(std::filesystem::canonical(path).string()), std::string::npos) << error;
    EXPECT_NE(error.find("quiveraFunctionNoModuleDefines"), std::string::npos) << error;
    EXPECT_EQ(error.find("/proc/"), std::string::npos) << error;
}

} // namespace
