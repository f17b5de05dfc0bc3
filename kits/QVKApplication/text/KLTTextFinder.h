#pragma once
// The find panel's controller, one per process (`sharedInstance`, an
// instance of the class it is first asked of, so a subclass can take over).
// It owns the find panel (the nib "KLTTextFinder" with the finder as owner,
// else a panel it builds), whose fields and buttons are outlets reached by
// key-value coding: findTextField, replaceTextField, ignoreCaseButton,
// statusField, findPanel. Searches go to `textObjectToSearchIn` (the main
// window's text being edited; subclasses search elsewhere), from the
// selection on, wrapping at the end; the found text is selected.
#include "appkit/Button.h"
#include "appkit/Panel.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Weak.h"

#include <string>

namespace ns {
class Text;
class View;
} // namespace ns

// Options of a search, as the platform's string search names them.
inline constexpr unsigned KLTCaseInsensitiveSearch = 1;
inline constexpr unsigned KLTBackwardsSearch = 4;

class NS_EXPORT KLTTextFinder : public ns::Object {
    NS_OBJECT(KLTTextFinder, ns::Object)
    struct NS_EXPORT Meta : ns::Object::Meta {
        // The process's finder, made on first use as an instance of the
        // class first asked (a subclass asked first takes over).
        KLTTextFinder* sharedInstance();
    };
    static void describeClass(ns::ClassBuilder<KLTTextFinder>& b);

    static KLTTextFinder* sharedInstance();

    const std::string& findString() const { return findString_; }
    void setFindString(const std::string& text);
    // The find field's text becomes the find string.
    void getFindStringFromTextField();
    // The replace field's text.
    std::string replaceString() const;
    // KLTCaseInsensitiveSearch when "Ignore Case" is on, KLTBackwardsSearch searching backwards.
    unsigned findOptionsForDirection(bool forward) const;
    virtual ns::Text* textObjectToSearchIn() const;

    // The find string's next match in `text` after `selection` (before it
    // searching backwards), wrapping round when `wraps`; {NotFound, 0} when none.
    ns::Range rangeOfFindString(const std::string& text, ns::Range selection, unsigned options,
                                bool wraps = true) const;
    // Finds in `text` from its selection; selects and answers whether found.
    bool findInText(ns::Text* text, bool forward);
    // Actions: find: searches forward, or backward for a sender whose tag is 2.
    void find(ns::Object* sender);
    void findNext(ns::Object* sender);
    void findPrevious(ns::Object* sender);
    void replace(ns::Object* sender);
    void replaceAndFind(ns::Object* sender);
    void replaceAll(ns::Object* sender);
    // The selection of the searched text becomes the find string.
    void enterSelection(ns::Object* sender);
    void orderFrontFindPanel(ns::Object* sender);
    void orderFrontReplacePanel(ns::Object* sender);

    // A view that searches itself (it answers findString:options: by
    // selecting the match and saying whether there was one), such as a list
    // opening the panel for its rows: Find Next and Previous go to it while it
    // is first responder of a visible window, until the panel is opened for
    // something else.
    void orderFrontFindPanelForSearchClient(ns::View* client, ns::Object* sender);
    ns::View* searchClient() const;
    void setSearchClient(ns::View* client);
    // Whether the search client took the search; `found` gets its answer.
    bool findInSearchClient(bool forward, bool* found);

    ns::Panel* findPanel();
    ns::TextField* findTextField() const { return findTextField_.get(); }
    void setFindTextField(ns::TextField* field) { findTextField_ = field; }
    ns::TextField* replaceTextField() const { return replaceTextField_.get(); }
    void setReplaceTextField(ns::TextField* field) { replaceTextField_ = field; }
    ns::Button* ignoreCaseButton() const { return ignoreCaseButton_.get(); }
    void setIgnoreCaseButton(ns::Button* button) { ignoreCaseButton_ = button; }
    ns::TextField* statusField() const { return statusField_.get(); }
    void setStatusField(ns::TextField* field) { statusField_ = field; }
    void setFindPanel(ns::Panel* panel);

protected:
    KLTTextFinder() = default;
    void setStatus(const std::string& text);

private:
    void buildPanel();
    bool replaceSelectionIn(ns::Text* text);

    std::string findString_;
    ns::Ref<ns::Panel> panel_;
    ns::Weak<ns::TextField> findTextField_;
    ns::Weak<ns::TextField> replaceTextField_;
    ns::Weak<ns::Button> ignoreCaseButton_;
    ns::Weak<ns::TextField> statusField_;
    ns::Weak<ns::View> searchClient_;
};
