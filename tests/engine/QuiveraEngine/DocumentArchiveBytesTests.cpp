// Documents are written byte for byte as before: the sample documents read
// and written again, and a document of every graphic and style class,
// compared with archives written earlier (tests/fixtures/keyed/written/;
// rewrite them on purpose only, with QUIVERA_WRITE_ARCHIVE_FIXTURES=1).
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace ns;

namespace {

// QUIVERA_SOURCE_DIR must be set when these tests run, since a std::string cannot be made from a
// null pointer.
std::string fixturePath(const std::string& name) {
    return std::string(std::getenv("QUIVERA_SOURCE_DIR")) + "/tests/fixtures/keyed/written/" + name;
}

// An unreadable file is recorded as a failure with its path, and an empty string is returned.
// ASSERT_TRUE cannot be used here, as it needs a function returning void.
std::string readFixture(const std::string& name) {
    std::ifstream file(fixturePath(name), std::ios::binary);
    EXPECT_TRUE(file) << fixturePath(name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void expectBytesOfFixture(const Data* archive, const std::string& name) {
    // Only the variable's presence counts, so even a value of 0 turns writing on. In that mode the
    // fixture is overwritten and nothing is compared.
    if (std::getenv("QUIVERA_WRITE_ARCHIVE_FIXTURES")) {
        std::ofstream(fixturePath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(archive->bytes()),
                   static_cast<std::streamsize>(archive->length()));
        return;
    }
    const std::string expected = readFixture(name);
    const std::string_view written = archive->view();
    // The sizes come first, and a difference ends the function: the loop below is bounded by the
    // written size alone and would otherwise read past a shorter fixture.
    ASSERT_EQ(written.size(), expected.size()) << name;
    // Counting up to the first difference gives a failure a byte offset to start from, instead of
    // two whole archives in the log.
    std::size_t first = 0;
    while (first < written.size() && written[first] == expected[first])
        ++first;
    EXPECT_EQ(first, written.size()) << name << ": first difference at byte " << first;
}

// The base class comes first, then its subclasses. Nothing is filtered here: callers pass over a
// class whose new instance does not cast to the type they want.
std::vector<Class*> concreteSubclasses(Class* base) {
    std::vector<Class*> classes{base};
    for (Class* cls : Class::subclassesOf(base))
        classes.push_back(cls);
    return classes;
}

} // namespace

TEST(DocumentArchiveBytes, SampleDocumentsReadAndWrittenAgainAreTheSameBytes) {
    for (const char* sample : {"Welcome.archive", "Poster.archive"}) {
        SCOPED_TRACE(sample);
        const std::string bytes = readFixture(sample);
        Ref<Object> contents = KeyedUnarchiver::unarchiveObjectWithData(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(contents);
        // The sample is both the input and the expected output, so any change in reading or in
        // writing shows up here.
        expectBytesOfFixture(KeyedArchiver::archivedDataWithRootObject(contents.get()).get(), sample);
    }
}

TEST(DocumentArchiveBytes, EveryGraphicAndStyleClassIsWrittenAsBefore) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    // Turned off before the first change, so that building the document registers nothing to undo.
    document->undoManager()->disableUndoRegistration();
    document->setSystemInfoValueForKey(String::with("kept").get(), "ZNRTestKey");
    std::vector<Ref<ZNRGraphicStyle>> styles;
    for (Class* cls : concreteSubclasses(ZNRGraphicStyle::classObject()))
        if (auto style = dynamicCast<ZNRGraphicStyle>(cls->createInstance())) styles.push_back(style);
    // Sorted by class name, styles and graphics alike, because their order goes into the archive:
    // the bytes must not depend on the order in which the runtime lists the classes.
    std::sort(styles.begin(), styles.end(),
              [](const auto& a, const auto& b) { return a->isa()->name() < b->isa()->name(); });
    std::vector<Class*> graphicClasses = concreteSubclasses(ZNRGraphic::classObject());
    std::sort(graphicClasses.begin(), graphicClasses.end(),
              [](Class* a, Class* b) { return a->name() < b->name(); });
    // The first page is the one a new document already has; the other two are added. From page to
    // page the graphics differ in y (0, 20, 40) and in rotation (0, 15, 30 degrees).
    for (int pageNumber = 0; pageNumber < 3; ++pageNumber) {
        ZNRPage* page = pageNumber == 0 ? document->firstPage() : document->addPage();
        float x = 0;
        for (Class* cls : graphicClasses) {
            auto graphic = dynamicCast<ZNRGraphic>(cls->createInstance());
            if (!graphic) continue;
            // x grows by 10 before it is used, so the graphics stand at 10, 20, 30 and so on,
            // starting over on each page. A class passed over above takes no place.
            graphic->setBounds({{x += 10, 20.0f * pageNumber}, {30, 40}});
            graphic->setStyles(styles);
            graphic->setRotation(15.0f * pageNumber);
            page->addGraphic(graphic.get());
        }
    }
    // The classes come from the runtime, so a new graphic or style class that can be created
    // changes these bytes, and the fixture then has to be rewritten.
    expectBytesOfFixture(
        KeyedArchiver::archivedDataWithRootObject(document->contentsForArchiving().get()).get(),
        "every-graphic.archive");
}
