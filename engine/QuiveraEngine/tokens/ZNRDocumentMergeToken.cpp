/*
 * Supplies the merge tokens that print facts of a document, its file and the print itself, all
 * driven by one table of fields. A factory method picks a row by its enum index and copies the
 * row's settings into a new token. When a page set is drawn, ZNRMergePageSet hands itself to
 * valueInPageSet, which finds the row again by the token's key path and runs its reader on the
 * page set and its document. The value then goes to stringForValue, which formats times itself and
 * leaves the rest to the base class. A reader with nothing to tell returns null, not an empty text
 * or a zero.
 */
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "appkit/Image.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/values/Number.h"

#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

NS_DEFINE_CLASS(ZNRDocumentMergeToken)

namespace {

using Token = ns::Ref<ZNRDocumentMergeToken>;
using Reader = std::function<ns::Ref<ns::Object>(const ZNRMergePageSet&, ZNRDocument*)>;

struct Field {
    const char* keyPath;
    const char* valueClassName;
    const char* displayName;
    unsigned defaultLength;
    Reader read;
};

// Turns empty text into null, so an empty name or description counts as having no value, just like
// a missing document.
ns::Ref<ns::Object> documentTokenText(std::string value) {
    return value.empty() ? nullptr : ns::Ref<ns::Object>(ns::String::with(std::move(value)));
}

// The owner's passwd entry, read once per value: login name or full name
// (the first field of the comment), nothing for a file never saved.
ns::Ref<ns::Object> owner(ZNRDocument* document, bool fullName) {
    struct stat info {};
    // stat follows symbolic links, so for a linked file this is the owner of the target. A file
    // that has since been moved or deleted fails here and gives null.
    if (!document || document->fileName().empty() || ::stat(document->fileName().c_str(), &info) != 0)
        return nullptr;
    passwd entry{};
    passwd* found = nullptr;
    // The strings that found points to live in this buffer, so they must be copied into a
    // std::string before the function returns. An entry too large for the buffer makes getpwuid_r
    // return an error, and the value is null.
    char buffer[4096];
    // Both tests are needed: for a user id without an entry getpwuid_r can return 0 and leave
    // found null.
    if (::getpwuid_r(info.st_uid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return nullptr;
    if (!fullName) return documentTokenText(found->pw_name ? found->pw_name : "");
    std::string comment = found->pw_gecos ? found->pw_gecos : "";
    // Without a comma find returns npos and substr keeps the whole comment. "Full Name,Room 4"
    // gives "Full Name", while ",Room 4" gives an empty text and so null.
    return documentTokenText(comment.substr(0, comment.find(',')));
}

// Serves both the date and the time field: they read the same value and differ only in how
// stringForValue prints it, by key path.
ns::Ref<ns::Object> modificationDate(ZNRDocument* document) {
    if (!document || document->fileName().empty()) return nullptr;
    auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(document->fileName(), true);
    return attributes ? ns::Ref<ns::Object>(attributes->modificationDate) : nullptr;
}

// Shared by the folder and file name fields, with part choosing the piece of the path. An empty
// path is stopped here and never reaches part.
ns::Ref<ns::Object> fileName(ZNRDocument* document, std::string (*part)(std::string_view)) {
    return document && !document->fileName().empty() ? documentTokenText(part(document->fileName())) : nullptr;
}

// These values index the table in fields(), so the two must keep the same order. FullPath is 7 and
// must find "documentFullPath" in the eighth row; a row inserted in only one of them would shift
// every later token to a wrong field.
enum FieldIndex {
    DocumentName,
    PrintDate,
    PrintTime,
    PrintTimeDate,
    PageSetNumber,
    PageNumber,
    NumberOfPages,
    FullPath,
    Directory,
    FileName,
    Icon,
    DisplayName,
    ModificationDate,
    ModificationTime,
    OwnerName,
    OwnerFullName,
    Description,
    PageCount,
    Scale
};

// The table is built on the first call and then shared by reference for the rest of the run. Its
// key paths must stay distinct, since valueInPageSet takes the first match. Readers that use the
// document must test it for null.
const std::vector<Field>& fields() {
    using ns::Object;
    using ns::Ref;
    static const std::vector<Field> table = {
        {"documentName", ZNRValueClassNameString, "Document Name", 20,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return d ? documentTokenText(d->displayName()) : nullptr; }},
        {"printDate", ZNRValueClassNameDate, "Date", 18,
         [](const ZNRMergePageSet&, ZNRDocument*) -> Ref<Object> {
             // The date is asked for anew at each evaluation, here and in the two fields below.
             // Nothing is kept from the start of the print, so tokens evaluated at different
             // moments can differ.
             return ns::CalendarDate::calendarDate();
         }},
        {"printTime", ZNRValueClassNameDate, "Time", 5,
         [](const ZNRMergePageSet&, ZNRDocument*) -> Ref<Object> {
             return ns::CalendarDate::calendarDate();
         }},
        {"printTimeDate", ZNRValueClassNameDate, "Time and Date", 24,
         [](const ZNRMergePageSet&, ZNRDocument*) -> Ref<Object> {
             return ns::CalendarDate::calendarDate();
         }},
        {"pageSetNumber", ZNRValueClassNameNumber, "Copy Number", 4,
         [](const ZNRMergePageSet& set, ZNRDocument*) -> Ref<Object> {
             // The index counts from 0 and the printed number from 1: the first page set, index 0,
             // prints 1.
             return ns::Number::withUnsigned(set.index() + 1);
         }},
        {"pageNumber", ZNRValueClassNameNumber, "Page Number", 3,
         [](const ZNRMergePageSet& set, ZNRDocument*) -> Ref<Object> {
             // 0 means that no page is being drawn yet, so it becomes null and is not printed as a
             // number.
             return set.pageNumber() ? ns::Number::withUnsigned(set.pageNumber()) : nullptr;
         }},
        {"numberOfPages", ZNRValueClassNameNumber, "Number of Pages", 3,
         [](const ZNRMergePageSet& set, ZNRDocument* d) -> Ref<Object> {
             // The count set by the print comes first because it can exceed the document's own
             // through added blank pages. A count of 0 means none was set.
             if (set.numberOfPages()) return ns::Number::withUnsigned(set.numberOfPages());
             return d ? ns::Number::withUnsigned(d->numberOfPages()) : nullptr;
         }},
        {"documentFullPath", ZNRValueClassNameString, "Document Path", 40,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return d ? documentTokenText(d->fileName()) : nullptr; }},
        {"documentDirectory", ZNRValueClassNameString, "Document Folder", 30,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return fileName(d, ns::path::deletingLastComponent); }},
        {"documentFileName", ZNRValueClassNameString, "Document File Name", 20,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return fileName(d, ns::path::lastPathComponent); }},
        {"documentIcon", ZNRValueClassNameImage, "Document Icon", 0,
         [](const ZNRMergePageSet&, ZNRDocument*) {
             return Ref<Object>(ns::Image::imageNamed(ZNRDocumentIconName));
         }},
        {"documentDisplayName", ZNRValueClassNameString, "Document Display Name", 20,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return d ? documentTokenText(d->displayName()) : nullptr; }},
        {"documentModificationDate", ZNRValueClassNameDate, "Modification Date", 18,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return modificationDate(d); }},
        {"documentModificationTime", ZNRValueClassNameDate, "Modification Time", 5,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return modificationDate(d); }},
        {"documentOwnerName", ZNRValueClassNameString, "Owner Name", 12,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return owner(d, false); }},
        {"documentOwnerFullName", ZNRValueClassNameString, "Owner Full Name", 24,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return owner(d, true); }},
        {"documentDescription", ZNRValueClassNameString, "Document Description", 40,
         [](const ZNRMergePageSet&, ZNRDocument* d) { return d ? documentTokenText(d->documentDescription()) : nullptr; }},
        {"documentPageCount", ZNRValueClassNameNumber, "Document Page Count", 3,
         [](const ZNRMergePageSet&, ZNRDocument* d) -> Ref<Object> {
             // Ignores the page set, unlike numberOfPages. If 5 document pages print as 6 with a
             // blank one, this gives 5 and numberOfPages gives 6.
             return d ? ns::Number::withUnsigned(d->numberOfPages()) : nullptr;
         }},
        {"documentScale", ZNRValueClassNameNumber, "Document Scale", 4,
         [](const ZNRMergePageSet&, ZNRDocument* d) -> Ref<Object> {
             return d ? ns::Number::withFloat(d->mainWindowZoom()) : nullptr;
         }},
    };
    return table;
}

// Makes a new token at each call, so changing one leaves the others as they were. The key path is
// its only link back to the row: the reader is not stored in the token. The index must be that of
// an existing row, as it is not checked.
Token tokenFor(FieldIndex index) {
    const Field& field = fields()[index];
    auto token = ns::make<ZNRDocumentMergeToken>();
    token->setEntityName("Document");
    token->setKeyPath(field.keyPath);
    token->setValueClassName(field.valueClassName);
    token->setDisplayName(field.displayName);
    token->setDefaultLength(field.defaultLength);
    return token;
}

} // namespace

void ZNRDocumentMergeToken::describeClass(ns::ClassBuilder<ZNRDocumentMergeToken>& b) {
    NS_METHODS(b, documentNameMergeToken, printDateMergeToken, printTimeMergeToken, printTimeDateMergeToken,
               pageSetNumberMergeToken, pageNumberMergeToken, numberOfPagesMergeToken,
               documentFullPathMergeToken, documentDirectoryMergeToken, documentFileNameMergeToken,
               documentIconMergeToken, documentDisplayNameMergeToken, documentMofificationDateMergeToken,
               documentModificationTimeMergeToken, documentOwnerNameMergeToken,
               documentOwnerFullNameMergeToken, documentDescriptionMergeToken, documentPageCountMergeToken,
               documentScaleMergeToken);
}

// This and the factories below only choose the row; the settings of the token come from the table.
Token ZNRDocumentMergeToken::documentNameMergeToken() {
    return tokenFor(DocumentName);
}
Token ZNRDocumentMergeToken::printDateMergeToken() {
    return tokenFor(PrintDate);
}
Token ZNRDocumentMergeToken::printTimeMergeToken() {
    return tokenFor(PrintTime);
}
Token ZNRDocumentMergeToken::printTimeDateMergeToken() {
    return tokenFor(PrintTimeDate);
}
Token ZNRDocumentMergeToken::pageSetNumberMergeToken() {
    return tokenFor(PageSetNumber);
}
Token ZNRDocumentMergeToken::pageNumberMergeToken() {
    return tokenFor(PageNumber);
}
Token ZNRDocumentMergeToken::numberOfPagesMergeToken() {
    return tokenFor(NumberOfPages);
}
Token ZNRDocumentMergeToken::documentFullPathMergeToken() {
    return tokenFor(FullPath);
}
Token ZNRDocumentMergeToken::documentDirectoryMergeToken() {
    return tokenFor(Directory);
}
Token ZNRDocumentMergeToken::documentFileNameMergeToken() {
    return tokenFor(FileName);
}
Token ZNRDocumentMergeToken::documentIconMergeToken() {
    return tokenFor(Icon);
}
Token ZNRDocumentMergeToken::documentDisplayNameMergeToken() {
    return tokenFor(DisplayName);
}
Token ZNRDocumentMergeToken::documentMofificationDateMergeToken() {
    return tokenFor(ModificationDate);
}
Token ZNRDocumentMergeToken::documentModificationTimeMergeToken() {
    return tokenFor(ModificationTime);
}
Token ZNRDocumentMergeToken::documentOwnerNameMergeToken() {
    return tokenFor(OwnerName);
}
Token ZNRDocumentMergeToken::documentOwnerFullNameMergeToken() {
    return tokenFor(OwnerFullName);
}
Token ZNRDocumentMergeToken::documentDescriptionMergeToken() {
    return tokenFor(Description);
}
Token ZNRDocumentMergeToken::documentPageCountMergeToken() {
    return tokenFor(PageCount);
}
Token ZNRDocumentMergeToken::documentScaleMergeToken() {
    return tokenFor(Scale);
}

std::vector<Token> ZNRDocumentMergeToken::documentMergeTokens() {
    std::vector<Token> all;
    // Walks the table, not the enum, so the list follows the order of the rows and takes in a new
    // row without a change here. The cast holds because the enum counts up from 0 without gaps.
    for (std::size_t index = 0; index < fields().size(); ++index)
        all.push_back(tokenFor(static_cast<FieldIndex>(index)));
    return all;
}

ns::Ref<ns::Object> ZNRDocumentMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    // Matches by key path, so a copied token works as well as one fresh from a factory. The page
    // set may have no document; null is then passed on and the readers deal with it. A key path
    // outside the table gives null.
    for (const Field& field : fields())
        if (keyPath() == field.keyPath) return field.read(pageSet, pageSet.document());
    return nullptr;
}

std::string ZNRDocumentMergeToken::stringForValue(ns::Object* value) const {
    auto* date = ns::dynamicCast<ns::Date>(value);
    const auto& key = keyPath();
    bool timeOnly = key == "printTime" || key == "documentModificationTime";
    // The base class formats anything but a date, and any token with a formatter of its own, which
    // thus wins over the preferences. The plain date fields, printDate and
    // documentModificationDate, also go there; only the three fields with a time of day continue
    // below.
    if (formatter() || !date || (!timeOnly && key != "printTimeDate"))
        return ZNRMergeToken::stringForValue(value);
    auto format = ns::UserDefaults::standardUserDefaults()->stringForKey(
        timeOnly ? ZNRMergeTokenTimeFormatString : ZNRMergeTokenTimeDateFormatString);
    // Used when the preference is missing or empty. For a time field, five past two in the
    // afternoon prints as "14:05", which fills the default length of 5 in the table.
    std::string fallback = timeOnly ? "%H:%M" : "%B %e, %Y %H:%M";
    return date->descriptionWithCalendarFormat(format && !format->empty() ? *format : fallback, nullptr,
                                               nullptr);
}
