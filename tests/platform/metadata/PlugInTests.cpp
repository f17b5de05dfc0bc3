#include "metadata/PlugIn.h"

#include "support/ScratchFolder.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

std::string infoNamingExecutable(const std::string& executable) {
    return "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>" + executable +
           "</string></dict></plist>";
}

// Loading a bundle that is not one raises with a reason that names the bundle.
TEST(PlugIn, RefusesBundlesItCannotLoad) {
    ScratchFolder folder;
    folder.write("NoExecutable.bundle/Info.plist", "<plist version=\"1.0\"><dict/></plist>");
    folder.write("Escaping.bundle/Info.plist", infoNamingExecutable("../../../lib/libc.so.6"));
    folder.write("Missing.bundle/Info.plist", infoNamingExecutable("Missing"));
    folder.write("NotAnObject.bundle/Info.plist", infoNamingExecutable("NotAnObject"));
    folder.write("NotAnObject.bundle/NotAnObject", "text, not a shared object");
    for (const char* name : {"Absent.bundle", "NoExecutable.bundle", "Escaping.bundle", "Missing.bundle",
                             "NotAnObject.bundle"}) {
        const std::string bundle = folder / name;
        try {
            ns::PlugIn::withBundlePath(bundle);
            ADD_FAILURE() << name << " was loaded";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSInvalidArgumentException);
            EXPECT_NE(e.reason().find(bundle), std::string::npos) << e.reason();
        }
    }
}

} // namespace
