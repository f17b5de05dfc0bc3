// Saves that go wrong part-way: killed, racing each other, or meeting a folder
// its owner made read-only. The package on disk is always one whole version,
// and what a save leaves beside it goes on the next save or open.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/packages/ZNRPackageFiles.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "foundation/runtime/Exception.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace ns;

namespace {

Ref<ZNRDocument> documentOfPages(int pages, int graphicsPerPage) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    for (int p = 1; p < pages; ++p)
        document->addPage();
    for (int p = 0; p < pages; ++p)
        for (int g = 0; g < graphicsPerPage; ++g) {
            Ref<ZNRRectangle> rectangle = make<ZNRRectangle>();
            rectangle->setBounds(Rect{{float(g % 40) * 10, float(g / 40) * 10}, {8, 8}});
            document->pageAtIndex(p)->addGraphic(rectangle.get());
        }
    return document;
}

// The number of pages the package opens with, or -1 when it does not open.
int pagesOpened(const std::string& path, std::string* error) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    if (!ZNRDocumentPackage::read(document.get(), path, error)) return -1;
    return static_cast<int>(document->numberOfPages());
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes every staging folder beside the package look abandoned long ago.
void ageEverythingBeside(const std::string& folder) {
    timeval old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        ::utimes(entry.path().c_str(), old);
}

// The exit status of a child process that ran `body`: it never returns
// into the test program, whatever `body` throws.
int inChild(const std::function<bool()>& body) {
    try {
        return body() ? 0 : 1;
    } catch (const Exception& exception) {
        std::fprintf(stderr, "%s: %s\n", exception.name().c_str(), exception.reason().c_str());
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "%s\n", exception.what());
    }
    return 3;
}

// Saves the documents in turn, for ever, in a child process about to be killed.
[[noreturn]] void saveUntilKilled(const std::string& path, std::vector<ZNRDocument*> documents) {
    ::_exit(inChild([&] {
        for (std::size_t i = 0;; ++i)
            ZNRDocumentPackage::write(documents[i % documents.size()], path, nullptr);
        return true;
    }));
}

// Runs `body` in a child process and answers its exit status (-1 when it
// did not exit by itself). `ordinaryUser`: the child gives up the
// superuser's rights first (it then works as "nobody" in `folder`), since
// folder modes do not stop the superuser.
int runInChild(const std::function<bool()>& body, const std::string& folder = {}, bool ordinaryUser = false) {
    if (ordinaryUser && ::geteuid() == 0) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            ::lchown(entry.path().c_str(), 65534, 65534);
        ::chown(folder.c_str(), 65534, 65534);
    }
    pid_t child = ::fork();
    if (child == 0) {
        if (ordinaryUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(inChild(body));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Killed at random points of its saves, the program leaves the package as the
// last save that finished or the one before: never mixed, never gone.
TEST(PackageSaveSafety, ASaveKilledAtAnyPointLeavesOneWholeVersion) {
    ScratchFolder folder;
    std::string path = folder / "Killed.qvdoc";
    Ref<ZNRDocument> small = documentOfPages(2, 1);
    Ref<ZNRDocument> large = documentOfPages(60, 40);
    ASSERT_TRUE(ZNRDocumentPackage::write(small.get(), path, nullptr));
    folder.write("Killed.qvdoc/Resources/photo.jpg", std::string(1 << 20, 'j'));

    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        pid_t saver = ::fork();
        if (saver == 0) saveUntilKilled(path, {small.get(), large.get()});
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 120));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        std::string error;
        int pages = pagesOpened(path, &error);
        EXPECT_TRUE(pages == 2 || pages == 60) << "round " << round << ": " << pages << " " << error;
        std::ifstream photo(path + "/Resources/photo.jpg", std::ios::binary | std::ios::ate);
        EXPECT_EQ(photo.tellg(), std::streamoff(1 << 20)) << "round " << round;
    }
    // What the killed saves left goes with the next open, once old enough.
    ageEverythingBeside(folder.path());
    EXPECT_GT(pagesOpened(path, nullptr), 0);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Killed.qvdoc"}));
}

// Three programs saving the same package at once: each save is whole, the
// package is one of them, none leaves its staging folder or lock behind, and
// the file no document knows (photo.jpg) is carried over by every save, none
// copying it out of a package another save has just swapped away.
TEST(PackageSaveSafety, ConcurrentSavesEachReplaceThePackageWhole) {
    ScratchFolder folder;
    std::string path = folder / "Shared.qvdoc";
    ASSERT_TRUE(ZNRDocumentPackage::write(documentOfPages(1, 0).get(), path, nullptr));
    folder.write("Shared.qvdoc/Resources/photo.jpg", "jpeg");
    std::vector<pid_t> savers;
    for (int pages : {3, 4, 5}) {
        pid_t saver = ::fork();
        if (saver == 0) {
            ::_exit(inChild([&] {
                Ref<ZNRDocument> document = documentOfPages(pages, 20);
                for (int i = 0; i < 8; ++i)
                    if (std::string error; !ZNRDocumentPackage::write(document.get(), path, &error)) {
                        std::fprintf(stderr, "%s\n", error.c_str());
                        return false;
                    }
                return true;
            }));
        }
        savers.push_back(saver);
    }
    for (pid_t saver : savers) {
        int status = 0;
        ::waitpid(saver, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    int pages = pagesOpened(path, nullptr);
    EXPECT_TRUE(pages >= 3 && pages <= 5) << pages;
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Shared.qvdoc"}));
    EXPECT_EQ(namesIn(path + "/Resources"), (std::vector<std::string>{"photo.jpg"}));
}

// Threads of one program take the save lock in turn, also when a killed
// save left its lock file (a file no one holds), and the file goes with the
// last of them; a lock taken on a file its holder removed is not kept.
TEST(PackageSaveSafety, SaveLocksOfOnePackageExcludeEachOtherAcrossThreads) {
    ScratchFolder folder;
    std::string path = folder / "Turns.qvdoc";
    folder.write(".Turns.qvdoc.lock", "");
    std::atomic<int> inside{0}, most{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                std::string error;
                auto lock = ZNRPackageFiles::SaveLock::take(path, &error);
                ASSERT_TRUE(lock) << error;
                int now = ++inside;
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::yield();
                --inside;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(most, 1);
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

// A disk that fills during the save: the save says so, and the old package
// stays as it was with nothing beside it.
TEST(PackageSaveSafety, ASaveOntoAFullDiskFailsAndKeepsTheOldPackage) {
    ScratchFolder folder;
    std::string path = folder / "Full.qvdoc";
    ASSERT_TRUE(ZNRDocumentPackage::write(documentOfPages(2, 1).get(), path, nullptr));
    Ref<ZNRDocument> large = documentOfPages(60, 40);
    int status = runInChild([&] {
        // Files may grow to 64 KiB only: a write beyond fails as on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 << 10, 64 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool saved = ZNRDocumentPackage::write(large.get(), path, &error);
        return !saved && !error.empty();
    });
    EXPECT_EQ(status, 0) << "the save did not fail with a reason";
    EXPECT_EQ(pagesOpened(path, nullptr), 2);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Full.qvdoc"}));
}

// A folder in the package that its owner made read-only keeps its mode, and
// neither the save nor the old package it replaced stays beside it.
TEST(PackageSaveSafety, AReadOnlyFolderInThePackageLeavesNothingBeside) {
    // The save runs as an ordinary user, who must be able to reach the package.
    ScratchFolder folder("/tmp");
    std::string path = folder / "Locked.qvdoc";
    Ref<ZNRDocument> document = documentOfPages(1, 0);
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    folder.write("Locked.qvdoc/Resources/Fonts/face.otf", "font");
    ::chmod((path + "/Resources/Fonts").c_str(), 0555);
    // A staging folder a killed save left, holding such a folder too.
    folder.write(".Locked.qvdoc.saving-x1y2z3/Resources/Fonts/face.otf", "font");
    ::chmod((folder / ".Locked.qvdoc.saving-x1y2z3/Resources/Fonts").c_str(), 0555);
    ageEverythingBeside(folder.path());

    int status = runInChild(
        [&] {
            document->addPage();
            std::string error;
            bool saved = ZNRDocumentPackage::write(document.get(), path, &error) &&
                         ZNRDocumentPackage::write(document.get(), path, &error);
            if (!saved) std::fprintf(stderr, "%s\n", error.c_str());
            return saved;
        },
        folder.path(), true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Locked.qvdoc"}));
    EXPECT_EQ(pagesOpened(path, nullptr), 2);
    struct stat fonts {};
    ASSERT_EQ(::stat((path + "/Resources/Fonts").c_str(), &fonts), 0);
    EXPECT_EQ(fonts.st_mode & 0777, 0555u);
    ::chmod((path + "/Resources/Fonts").c_str(), 0755); // for the scratch folder's removal
}

// Where a link cannot carry a file (another file system), the copy keeps its
// holes: a sparse file costs what it holds, not its apparent size.
TEST(PackageSaveSafety, ACopyAcrossFileSystemsKeepsHolesAndBytes) {
    ScratchFolder folder;
    const std::string elsewhere = "/dev/shm";
    struct stat here {
    }, there{};
    if (::stat(folder.path().c_str(), &here) != 0 || ::stat(elsewhere.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to copy to";
    std::string source = folder / "Resources";
    std::string movie = folder.write("Resources/movie.bin", "start");
    const off_t apparent = off_t(64) << 20;
    ASSERT_EQ(::truncate(movie.c_str(), apparent), 0);
    {
        std::fstream middle(movie, std::ios::binary | std::ios::in | std::ios::out);
        middle.seekp(apparent / 2);
        middle << "middle";
    }
    ::chmod(movie.c_str(), 0640);
    std::string destination = elsewhere + "/quivera-copy-" + std::to_string(::getpid());
    std::string error;
    ASSERT_TRUE(ZNRPackageFiles::copyTree(source, destination, &error)) << error;
    struct stat copied {};
    ASSERT_EQ(::stat((destination + "/movie.bin").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_size, apparent);
    EXPECT_LT(copied.st_blocks * 512, off_t(1) << 20) << "the holes were written out";
    EXPECT_EQ(copied.st_mode & 0777, 0640u);
    std::ifstream in(destination + "/movie.bin", std::ios::binary);
    std::string head(5, '\0'), mid(6, '\0');
    in.read(head.data(), 5);
    in.seekg(apparent / 2);
    in.read(mid.data(), 6);
    EXPECT_EQ(head, "start");
    EXPECT_EQ(mid, "middle");
    std::filesystem::remove_all(destination);
}
