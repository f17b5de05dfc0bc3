#pragma once
// The appearance palette: one panel for the process, made on first request,
// that keeps a collection of appearances and shows them row by row in a
// grid of swatch cells. A double click or the grid's "Set" applies a cell's
// appearance to the selected graphics of the current document, "Delete"
// empties a cell, and appearances drag out of cells and drop into them.
// The collection is read from the user's application-support folder when
// the palette is made and written there when the application terminates.
#include "QuiveraUI/styles/appearances/QVApperanceMatrix.h"

#include "appkit/Command.h"
#include "appkit/Panel.h"

#include <set>
#include <string>

namespace ns {
class Array;
class Cell;
class Dictionary;
class MenuItem;
class MutableArray;
} // namespace ns

class NS_EXPORT QVAppearancePanel : public ns::Panel {
    NS_OBJECT(QVAppearancePanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QVAppearancePanel>& b);

    static QVAppearancePanel* appearancePanel();
    // Whether the palette was ever made.
    static bool appearancePanelExists();
    ~QVAppearancePanel() override;

    QVApperanceMatrix* matrix() const { return matrix_; }
    ns::MutableArray* appearanceCollection() const { return collection_.get(); }
    static std::string appearancePanelTitle();
    // A new empty appearance: no styles, no shadow.
    static ns::Ref<ns::Dictionary> noStyles();
    static ns::Size matrixCellSize() { return {60, 40}; }

    // Applying and deleting.
    void setSelectionAppearance(ns::Object* sender);
    void setSelectionAppearanceAction(ns::Object* sender);
    // Beeps, changing nothing, without a current document, without selected
    // graphics, or when the document or a selected graphic's layer is locked.
    void setSelectionAppearanceTo(ns::Dictionary* appearance);
    void deleteAppearance(ns::Object* sender);
    bool validateMenuItem(ns::MenuItem* item);
    bool validateMenuItem_setSelectionAppearance(ns::MenuItem* item);
    bool validateMenuItem_deleteAppearance(ns::MenuItem* item);

    // The collection and the grid.
    long appearanceIndexForCell(ns::Cell* cell) const;
    void updateAppearancesFromCell(ns::Cell* cell);
    void cellDidConcludeDragOperation(ns::Cell* cell, ns::View* control);
    void loadMatrix();

    // The files (QVAppearancePanel+Archive.cpp).
    static std::string appearanceDirectory();
    static std::string appearancesFilenameOfType(const std::string& extension, bool allowingOldName);
    static std::string appearancesFilenameAllowingOldName(bool allowingOldName);
    static std::string appearancesFilename();
    bool loadAppearancesFromSerialArchive();
    bool loadAppearancesFromKeyedArchive();
    bool loadAppearances();
    void saveAppearances();
    void applicationWillTerminate(ns::Object* notification);

    // The grid's shape: whole cells, at least 1 each way, and never fewer
    // than 2 x 2 cells when both counts are asked for.
    void matrixRowsColumnsForSize(long* rows, long* columns, ns::Size contentSize) const;
    void windowDidResize(ns::Object* notification);
    ns::Size windowWillResizeToSize(ns::Window* window, ns::Size proposedFrameSize);

protected:
    QVAppearancePanel();

private:
    void configureMatrixInRect(ns::Rect rect);
    void addDefaultAppearances();
    bool readCollectionFromFile(const std::string& path, bool keyed);
    bool checkAppearanceDirectoryExists(const std::string& folder);
    void cantSaveAppearancesAlert(const std::string& path);
    void writeAppearanceFile(const ns::Data* data, const std::string& path);
    bool keepDamagedFileAside(const std::string& path);

    QVApperanceMatrix* matrix_ = nullptr; // owned by the content view
    ns::Ref<ns::MutableArray> collection_;
    // Files that were there but could not be read: kept beside before a save replaces them.
    std::set<std::string> damagedFiles_;
};

// The commands of its swatches' menu, bound with their validators in QVAppearancePanel::describeClass.
inline constexpr ns::Command kSetSelectionAppearance{nullptr, "setSelectionAppearance:"};
inline constexpr ns::Command kDeleteAppearance{nullptr, "deleteAppearance:"};
