// The appearance palette's files in the user's application-support folder:
// the keyed archive "Appearances.bplist", the older unkeyed "Appearances",
// and the unkeyed "Styles" of earlier releases, read only.
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/styles/appearances/QVAppearancePanel.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QVKFoundation/FileManager+KLTFileManagerAdditions.h"
#include "QVKFoundation/QVKFolders.h"

#include "appkit/AlertPanels.h"
#include "appkit/Color.h"
#include "appkit/Workspace.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {
constexpr const char* appearancesKeyedExtension = "bplist";
constexpr const char* damagedAppearancesSuffix = ".damaged";

// The array of appearances an archive holds, or nil when it holds anything
// else: damaged bytes, no root object, or an entry that is no appearance.
Ref<MutableArray> decodeAppearanceArchive(Data* data, bool keyed) {
    // The archive is untrusted input: an exception from either unarchiver becomes nullptr, so a
    // damaged file cannot stop the palette from being made.
    Ref<Object> root;
    try {
        root = keyed ? KeyedUnarchiver::unarchiveObjectWithData(static_cast<const Data*>(data))
                     : Unarchiver::unarchiveObjectWithData(data);
    } catch (const Exception&) {
        return nullptr;
    }
    auto* list = dynamicCast<Array>(root.get());
    // An empty array passes this test and yields an empty, non-null list, which callers take as a
    // successful read.
    if (!list) return nullptr;
    Ref<MutableArray> appearances = make<MutableArray>();
    for (const Ref<Object>& entry : *list) {
        auto* appearance = dynamicCast<Dictionary>(entry.get());
        // One bad entry rejects the whole archive. Skipping it instead would move the later
        // appearances to other cells, and the next save would drop it from the file without a
        // trace.
        if (!appearance || !ZNRReadAppearance(appearance, nullptr, nullptr)) return nullptr;
        appearances->addObject(appearance);
    }
    return appearances;
}
} // namespace

std::string QVAppearancePanel::appearanceDirectory() { return QVKUserApplicationSupportDirectory(); }

// The current name wins whenever its file exists, and "Styles" is tried only when allowed. When
// neither file exists the current name is returned all the same, so a save gets a path to create.
// With extension "bplist" the result ends in "Appearances.bplist"; with an empty one no dot is
// added.
std::string QVAppearancePanel::appearancesFilenameOfType(const std::string& extension, bool allowingOldName) {
    const std::string folder = appearanceDirectory();
    auto named = [&](const char* name) {
        std::string file = path::appendingComponent(folder, name);
        return extension.empty() ? file : file + "." + extension;
    };
    const std::string current = named("Appearances");
    FileManager* files = FileManager::defaultManager();
    if (files->fileExistsAtPath(current)) return current;
    if (allowingOldName) {
        const std::string old = named("Styles");
        if (files->fileExistsAtPath(old)) return old;
    }
    return current;
}

std::string QVAppearancePanel::appearancesFilenameAllowingOldName(bool allowingOldName) {
    return appearancesFilenameOfType({}, allowingOldName);
}

std::string QVAppearancePanel::appearancesFilename() { return appearancesFilenameOfType({}, false); }

bool QVAppearancePanel::readCollectionFromFile(const std::string& path, bool keyed) {
    FileManager* files = FileManager::defaultManager();
    bool isFolder = false;
    // A missing file, or a folder of that name, is plain absence and is not recorded as damaged.
    if (!files->fileExistsAtPath(path, &isFolder) || isFolder) return false;
    Ref<Data> data = files->contentsAtPath(path);
    // Contents that cannot be fetched are handled like contents that cannot be decoded: both leave
    // a null list.
    Ref<MutableArray> read = data ? decodeAppearanceArchive(data.get(), keyed) : nullptr;
    if (!read) {
        // Read as absent, and kept beside before a save replaces it.
        damagedFiles_.insert(path);
        Log("The appearances in %@ cannot be read", path);
        return false;
    }
    // Replaces the contents and keeps the array object, so pointers handed out by
    // appearanceCollection stay valid.
    collection_->setArray(read.get());
    return true;
}

bool QVAppearancePanel::loadAppearancesFromKeyedArchive() {
    return readCollectionFromFile(appearancesFilenameOfType(appearancesKeyedExtension, false), true);
}

bool QVAppearancePanel::loadAppearancesFromSerialArchive() {
    // Reading may fall back to "Styles"; saving never writes there.
    return readCollectionFromFile(appearancesFilenameAllowingOldName(true), false);
}

// The serial file is read only when the keyed one fails. A damaged keyed file is still remembered
// in that case, so the next save moves it aside even though the serial file supplied the
// collection.
bool QVAppearancePanel::loadAppearances() { return loadAppearancesFromKeyedArchive() || loadAppearancesFromSerialArchive(); }

bool QVAppearancePanel::checkAppearanceDirectoryExists(const std::string& folder) {
    if (KLTCreateDirectoriesAtPath(FileManager::defaultManager(), folder, nullptr)) return true;
    RunAlertPanel(
        appearancePanelTitle(),
        format(QVLocalizedString("Can't create directory %@\nAppearances not saved", "AppearancePanel"),
               folder),
        QVLocalizedString("OK", ""));
    return false;
}

void QVAppearancePanel::cantSaveAppearancesAlert(const std::string& path) {
    RunAlertPanel(appearancePanelTitle(),
                  format(QVLocalizedString("Can't save appearances to file %@", "AppearancePanel"), path),
                  QVLocalizedString("OK", ""));
}

// Returns true when the path is free for writing, either because nothing is there or because the
// old file has been moved away.
bool QVAppearancePanel::keepDamagedFileAside(const std::string& path) {
    FileManager* files = FileManager::defaultManager();
    if (!files->fileExistsAtPath(path)) return true;
    // Picks an unused name, so a ".damaged" file kept from an earlier run is not overwritten.
    const std::string aside = KLTUnusedFilenameWithTemplateFilename(files, path + damagedAppearancesSuffix);
    std::string error;
    if (files->moveItemAtPath(path, aside, &error)) return true;
    Log("The unreadable appearances in %@ cannot be kept aside: %@", path, error);
    return false;
}

void QVAppearancePanel::writeAppearanceFile(const Data* data, const std::string& path) {
    // If the unreadable file cannot be moved, the save of this file is given up, because writing
    // would destroy the only copy of the user's data.
    if (damagedFiles_.count(path) && !keepDamagedFileAside(path)) {
        cantSaveAppearancesAlert(path);
        return;
    }
    // Null data means archiving failed in saveAppearances; it ends in the same alert as a failed
    // write.
    if (!data || !writeToFile(data->span(), path, true)) {
        cantSaveAppearancesAlert(path);
        return;
    }
    // Forgotten only after a successful write. From then on the file is a good one, and later
    // saves may replace it directly. After a failed write the path stays listed, which does no
    // harm: keepDamagedFileAside returns true once the file is gone.
    damagedFiles_.erase(path);
    Workspace::sharedWorkspace()->noteFileSystemChanged(path);
}

void QVAppearancePanel::saveAppearances() {
    // Without the folder neither file could be written, so one alert takes the place of two.
    if (!checkAppearanceDirectoryExists(appearanceDirectory())) return;
    Ref<Data> serial;
    try {
        serial = Archiver::archivedDataWithRootObject(collection_.get());
    } catch (const Exception& exception) {
        Log("The appearances cannot be archived: %@", exception.reason());
    }
    // Each format is archived and written by itself, so a failure in the serial file does not keep
    // the keyed one from being saved.
    writeAppearanceFile(serial.get(), appearancesFilename());

    Ref<Data> keyed;
    try {
        Ref<KeyedArchiver> archiver = make<KeyedArchiver>();
        archiver->setOutputFormat(PropertyListFormat::Binary);
        archiver->encodeRootObject(collection_.get());
        // The archive must be finished before its data is taken, or the bytes would be incomplete.
        archiver->finishEncoding();
        keyed = Ref<Data>(archiver->encodedData());
    } catch (const Exception& exception) {
        Log("The appearances cannot be archived: %@", exception.reason());
    }
    writeAppearanceFile(keyed.get(), appearancesFilenameOfType(appearancesKeyedExtension, false));
}

void QVAppearancePanel::applicationWillTerminate(Object*) { saveAppearances(); }
