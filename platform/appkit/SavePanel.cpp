#include "appkit/SavePanel.h"

#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Event.h"
#include "appkit/SelectorCall.h"
#include "appkit/TextField.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <filesystem>

namespace ns {

NS_DEFINE_CLASS_NAMED(SavePanel, "NSSavePanel")

void SavePanel::describeClass(ClassBuilder<SavePanel>& b) {
    NS_METHODS(b, savePanel, prompt, setPrompt, requiredFileType, setRequiredFileType, allowsOtherFileTypes,
               setAllowsOtherFileTypes, canCreateDirectories, setCanCreateDirectories, directory,
               setDirectory, nameFieldStringValue, setNameFieldStringValue, filename, runModal, ok, cancel)
        .method("allowedFileTypes", &SavePanel::allowedFileTypes)
        .method("setAllowedFileTypes:", &SavePanel::setAllowedFileTypes)
        .method("runModalForDirectory:file:", &SavePanel::runModalForDirectory)
        .method("beginSheetForDirectory:file:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
                &SavePanel::beginSheetForDirectory)
        .method("sheetDidEnd:returnCode:contextInfo:", &SavePanel::sheetDidEnd);
}

SavePanel::SavePanel() : ButtonPanel(Rect{{0, 0}, {480, 320}}, TitledWindowMask | DocModalWindowMask) {
    setTitle("Save");
    auto content = make<View>(Rect{{0, 0}, {480, 320}});
    nameField_ = make<TextField>(Rect{{80, 280}, {380, 22}});
    nameField_->setEditable(true);
    content->addSubview(nameField_.get());
    auto cancelButton = make<Button>(Rect{{280, 16}, {90, 24}});
    cancelButton->setTitle("Cancel");
    cancelButton->setKeyEquivalent(std::string(1, static_cast<char>(EscapeCharacter)));
    cancelButton->setTarget(this);
    cancelButton->setAction(SEL("cancel:"));
    content->addSubview(cancelButton.get());
    okButton_ = make<Button>(Rect{{380, 16}, {90, 24}});
    okButton_->setTitle("Save");
    okButton_->setKeyEquivalent("\r");
    okButton_->setTarget(this);
    okButton_->setAction(SEL("ok:"));
    content->addSubview(okButton_.get());
    setContentView(content.get());
}

SavePanel::~SavePanel() = default;

Ref<SavePanel> SavePanel::savePanel() { return make<SavePanel>(); }

std::string SavePanel::prompt() const { return okButton_->title(); }
void SavePanel::setPrompt(const std::string& prompt) { okButton_->setTitle(prompt); }

void SavePanel::setRequiredFileType(const std::string& type) {
    allowedFileTypes_.clear();
    if (!type.empty()) allowedFileTypes_.push_back(type);
}

void SavePanel::setAllowedFileTypes(const std::vector<std::string>& types) {
    allowedFileTypes_.clear();
    for (const std::string& type : types)
        if (!type.empty()) allowedFileTypes_.push_back(type.front() == '.' ? type.substr(1) : type);
}

std::string SavePanel::nameFieldStringValue() const { return nameField_->stringValue(); }
void SavePanel::setNameFieldStringValue(const std::string& name) { nameField_->setStringValue(name); }

std::string SavePanel::pathForName(const std::string& name) const {
    if (name.empty()) return {};
    std::string file = name;
    if (!allowedFileTypes_.empty()) {
        std::string extension = std::filesystem::path(name).extension().string();
        if (!extension.empty()) extension.erase(0, 1);
        bool allowed = std::find(allowedFileTypes_.begin(), allowedFileTypes_.end(), extension) !=
                       allowedFileTypes_.end();
        if (!allowed && !(allowsOtherFileTypes_ && !extension.empty())) file += "." + allowedFileTypes_.front();
    }
    return (std::filesystem::path(directory_) / file).string();
}

std::string SavePanel::filename() const {
    return chosen_.empty() ? pathForName(nameFieldStringValue()) : chosen_;
}

bool SavePanel::createDirectory(const std::string& name, std::string* error) {
    if (!canCreateDirectories_) {
        if (error) *error = "this panel may not create folders";
        return false;
    }
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        if (error) *error = "\"" + name + "\" is not a folder name";
        return false;
    }
    return FileManager::defaultManager()->createDirectoryAtPath(
        (std::filesystem::path(directory_) / name).string(), false, error);
}

namespace {

bool askDelegate(Object* target, SEL question, SavePanel* panel, const std::string& path) {
    auto text = toObject(path);
    Ref<Object> answer;
    if (!sendWithArguments(target, question, {panel, text.get()}, &answer)) return true;
    return fromObject<bool>(answer.get());
}

} // namespace

bool SavePanel::delegateAccepts(const std::string& path) {
    Object* target = delegate();
    if (!target || !target->respondsToSelector(SEL("panel:isValidFilename:"))) return true;
    return askDelegate(target, SEL("panel:isValidFilename:"), this, path);
}

bool SavePanel::delegateShows(const std::string& path) {
    Object* target = delegate();
    if (!target || !target->respondsToSelector(SEL("panel:shouldShowFilename:"))) return true;
    return askDelegate(target, SEL("panel:shouldShowFilename:"), this, path);
}

bool SavePanel::acceptSelection() {
    std::string path = pathForName(nameFieldStringValue());
    if (path.empty() || !delegateAccepts(path)) return false;
    chosen_ = path;
    return true;
}

void SavePanel::begin(const std::string& path, const std::string& name) {
    if (modal_ || sheet_) raise(NSInternalInconsistencyException, "NSSavePanel: the panel is already running");
    if (!path.empty()) directory_ = path;
    if (directory_.empty()) directory_ = FileManager::defaultManager()->currentDirectoryPath();
    setNameFieldStringValue(name);
    chosen_.clear();
}

int SavePanel::runAsModal() {
    Ref<SavePanel> keep(this);
    modal_ = true;
    int code = Application::sharedApplication()->runModalForWindow(this);
    modal_ = false;
    orderOut(nullptr);
    // An aborted or stopped session chose nothing.
    return code == FileHandlingPanelOKButton ? code : FileHandlingPanelCancelButton;
}

int SavePanel::runModalForDirectory(const std::string& path, const std::string& name) {
    begin(path, name);
    return runAsModal();
}

void SavePanel::beginAsSheet(Window* window, Object* modalDelegate, SEL didEndSelector, Object* contextInfo) {
    modalDelegate_ = Weak<Object>(modalDelegate);
    didEnd_ = didEndSelector;
    contextInfo_ = Ref<Object>(contextInfo);
    self_ = Ref<SavePanel>(this);
    sheet_ = true;
    Application::sharedApplication()->beginSheet(this, window, this, SEL("sheetDidEnd:returnCode:contextInfo:"),
                                                 nullptr);
}

void SavePanel::beginSheetForDirectory(const std::string& path, const std::string& name, Window* window,
                                       Object* modalDelegate, SEL didEndSelector, Object* contextInfo) {
    if (!window) raise(NSInvalidArgumentException, "NSSavePanel: a sheet needs a window");
    begin(path, name);
    beginAsSheet(window, modalDelegate, didEndSelector, contextInfo);
}

void SavePanel::ok(Object*) {
    if (!modal_ && !sheet_) return;
    if (!acceptSelection()) {
        Beep();
        return;
    }
    end(FileHandlingPanelOKButton);
}

void SavePanel::cancel(Object*) {
    chosen_.clear();
    end(FileHandlingPanelCancelButton);
}

void SavePanel::end(int code) {
    if (modal_) Application::sharedApplication()->stopModalWithCode(code);
    else if (sheet_) Application::sharedApplication()->endSheet(this, code);
}

void SavePanel::sheetDidEnd(Window*, int code, Object*) {
    Ref<SavePanel> keep = std::move(self_);
    sheet_ = false;
    // The delegate may order the panel out itself before using the file.
    if (Object* target = modalDelegate_.get(); target && !didEnd_.isNull()) {
        auto number = toObject(code);
        sendWithArguments(target, didEnd_, {this, number.get(), contextInfo_.get()});
    }
    orderOut(nullptr);
    contextInfo_ = nullptr;
}

} // namespace ns
