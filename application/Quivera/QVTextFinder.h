#pragma once
// The program's find panel controller. Beyond the kit's finder: with no
// text being edited, a search goes to the front document window, whose
// controller searches the text of the selected page's graphics; the panel
// always opens with its replace part.
#include "QVKApplication/text/KLTTextFinder.h"

namespace ns {
class MenuItem;
class Window;
} // namespace ns

class NS_EXPORT QVTextFinder : public KLTTextFinder {
    NS_OBJECT(QVTextFinder, KLTTextFinder)
    static void describeClass(ns::ClassBuilder<QVTextFinder>& b);

    // The process's finder; asking here first makes it a QVTextFinder.
    static QVTextFinder* sharedInstance();

    void findNext(ns::Object* sender);
    void findPrevious(ns::Object* sender);
    // Answers whether a match was selected.
    bool find(bool forwards);
    void orderFrontFindPanel(ns::Object* sender);
    void awakeFromNib();
    bool validateMenuItem(ns::MenuItem* item);
    // Enabled when there is something to search.
    bool validatePerformFindPanelAction(ns::MenuItem* item);
    ns::Object* windowWillReturnFieldEditor(ns::Window* window, ns::Object* object);

protected:
    QVTextFinder() = default;

private:
    // The main window's controller when it searches on its own.
    ns::Object* mainWindowSearcher() const;
};
