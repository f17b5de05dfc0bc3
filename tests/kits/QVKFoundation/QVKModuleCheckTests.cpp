#include "QVKFoundation/QVKModuleCheck.h"

#include "foundation/files/Bundle.h"
#include "support/ScratchHome.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

std::string module(const std::string& bundle, const std::string& name) {
    return ns::Bundle::mainBundle()->builtInPlugInsPath() + "/" + bundle + "/" + name + ".so";
}

std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string copied(const ScratchHome& home, const std::string& module, const std::string& name) {
    std::filesystem::create_directories(home.path() + "/copy");
    std::string copy = home.path() + "/copy/" + name;
    std::filesystem::copy_file(module, copy);
    return copy;
}

// The module that throws stops one helper; the check goes on with the next
// module in another, and every verdict is kept for the module's version.
TEST(QVKModuleCheckTest, RefusesOnlyTheModuleThatEndsTheHelperAndRemembersEachVerdictPerVersion) {
    ScratchHome home;
    std::string good = copied(home, module("KitsPlugin.kitsplugin", "KitsPlugin"), "Good.so");
    std::string throwing = module("KitsThrowingPlugin.kitsthrowing", "KitsThrowingPlugin");
    std::string after = copied(home, module("KitsStrayPlugin.kitsplugin", "KitsStrayPlugin"), "After.so");

    auto refused = QVKModuleCheck::modulesThatEndTheirLoader({good, throwing, after});
    EXPECT_EQ(refused, (std::map<std::string, std::string>{
                           {throwing, "its library threw while it was set up: the plug-in's settings are missing"}}));
    std::string kept = contents(QVKModuleCheck::verdictsPath());
    for (const std::string& path : {good, throwing, after}) EXPECT_NE(kept.find("\t" + path + "\n"), std::string::npos) << path;

    // Asked again, the kept verdict answers (a forged one shows it was read)...
    std::string forged = kept;
    forged.replace(forged.find("passed\t" + good), 6, "forged");
    std::ofstream(QVKModuleCheck::verdictsPath(), std::ios::trunc) << forged;
    EXPECT_EQ(QVKModuleCheck::modulesThatEndTheirLoader({good}),
              (std::map<std::string, std::string>{{good, "forged"}}));
    // ...until the module changes, when it is checked afresh.
    timespec earlier[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, good.c_str(), earlier, 0), 0);
    EXPECT_TRUE(QVKModuleCheck::modulesThatEndTheirLoader({good}).empty());
    EXPECT_EQ(QVKModuleCheck::modulesThatEndTheirLoader({throwing}).size(), 1u);
}

// The build leaves a verdict beside each plug-in it built that loads: it
// stands for that file only (forged beside a module that throws, it is
// believed while it names the file's size and time, and not once stale).
TEST(QVKModuleCheckTest, TakesTheBuildsVerdictBesideAModuleWhileItNamesThatFile) {
    ScratchHome home;
    std::string built = module("KitsPlugin.kitsplugin", "KitsPlugin");
    EXPECT_TRUE(std::filesystem::exists(built + ".check"));
    EXPECT_FALSE(std::filesystem::exists(module("KitsThrowingPlugin.kitsthrowing", "KitsThrowingPlugin") + ".check"));

    std::string throwing = copied(home, module("KitsThrowingPlugin.kitsthrowing", "KitsThrowingPlugin"), "T.so");
    struct stat status {};
    ASSERT_EQ(::stat(throwing.c_str(), &status), 0);
    long long changed = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    std::ofstream(throwing + ".check") << status.st_size << '\t' << changed << "\tpassed\n";
    EXPECT_TRUE(QVKModuleCheck::modulesThatEndTheirLoader({built, throwing}).empty());
    EXPECT_FALSE(std::filesystem::exists(QVKModuleCheck::verdictsPath())) << "no helper ran, nothing was learnt";

    std::ofstream(throwing + ".check", std::ios::trunc) << status.st_size << '\t' << changed + 1 << "\tpassed\n";
    EXPECT_EQ(QVKModuleCheck::modulesThatEndTheirLoader({throwing}).size(), 1u);
}

} // namespace
