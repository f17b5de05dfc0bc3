// Pasting what other programs put on a pasteboard: image files by name,
// image and PDF bytes, rich and plain text. Each becomes graphics of the
// engine's own kinds: image graphics over new image resources, and
// paragraph text.
#include "QuiveraEngine/pages/ZNRPage.h"

#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "appkit/AttributedString.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/RichTextReaders.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

using namespace ns;

namespace {

// Pictures side by side, so that several files pasted at once do not cover each other.
constexpr float pictureSpacing = 10;

// The extension is lowercased and then compared exactly with the file types the image resource
// class reports, so a name ending in "PNG" matches an entry "png". A name without an extension
// counts as no image, whatever the list holds.
bool isImageFileName(const std::string& path) {
    std::string extension = String::with(path::pathExtension(path))->lowercaseString();
    std::vector<std::string> types =
        metaclassCast<ZNRResource>(ZNRImageResource::classObject())->resourceFileTypes();
    return !extension.empty() && std::find(types.begin(), types.end(), extension) != types.end();
}

// Names that are no image files are passed over. A file that fails to load leaves its reason in
// `error` without stopping the rest, so pictures can come back while `error` is set; with several
// failures the last reason stays.
ZNRGraphicList picturesOfFiles(Object* plist, std::string* error) {
    ZNRGraphicList pictures;
    auto* names = dynamicCast<Array>(plist);
    if (!names) {
        if (error) *error = "The pasted file names cannot be read.";
        return pictures;
    }
    float x = 0;
    for (Object* item : *names) {
        auto* name = dynamicCast<String>(item);
        if (!name || !isImageFileName(name->string())) continue;
        std::string reason;
        Ref<ZNRImageResource> resource =
            ZNRImageResource::imageResourceWithFilename(name->string(), true, &reason);
        if (!resource) {
            if (error) *error = reason;
            continue;
        }
        Ref<ZNRImageGraphic> picture = ZNRImageGraphic::graphicWithImageResource(resource.get());
        // Puts the picture's left edge at x and its MaxY edge at 0, so pictures of different
        // heights line up along one edge. Widths of 100 and 50 end up at 0 to 100 and 110 to 160.
        picture->moveBy({x - picture->bounds().origin.x, -MaxY(picture->bounds())});
        x = MaxX(picture->bounds()) + pictureSpacing;
        pictures.push_back(picture);
    }
    // The general message is used only where no file has left a more exact reason.
    if (pictures.empty() && error && error->empty()) *error = "None of the pasted files is an image.";
    return pictures;
}

// An empty list stands for bytes that gave no resource, which lets the caller go on to the next
// type.
ZNRGraphicList pictureOfData(Data* data, const std::string& name, std::string* error) {
    Ref<ZNRImageResource> resource = ZNRImageResource::imageResourceWithData(name, data, error);
    if (!resource) return {};
    return {ZNRImageGraphic::graphicWithImageResource(resource.get())};
}

// Null text, as from rich text that could not be read, and empty text both give no graphic, so no
// empty paragraph is pasted.
ZNRGraphicList paragraphOfText(AttributedString* text) {
    if (!text || text->length() == 0) return {};
    auto paragraph = make<ZNRParagraphText>();
    paragraph->setAttributedString(text);
    return {paragraph};
}

} // namespace

// The order of `types` decides, not the order in which the pasteboard offers them, and the first
// type that yields a graphic wins. An offered type that yields nothing does not end the search:
// file names without an image among them still leave a plain string on the same pasteboard to be
// pasted.
ZNRGraphicList ZNRPage::foreignGraphicsFromPasteboard(Pasteboard* pasteboard, std::string* error) {
    if (!pasteboard) return {};
    // The richest kind first: files, then pictures, then text.
    const std::vector<std::string> types = {NSFilenamesPboardType, NSTIFFPboardType, NSPDFPboardType,
                                            NSRTFPboardType, NSStringPboardType};
    std::vector<std::string> offered = pasteboard->types();
    for (const std::string& type : types) {
        if (std::find(offered.begin(), offered.end(), type) == offered.end()) continue;
        ZNRGraphicList graphics;
        if (type == NSFilenamesPboardType) {
            graphics = picturesOfFiles(pasteboard->propertyListForType(type).get(), error);
        } else if (type == NSTIFFPboardType || type == NSPDFPboardType) {
            if (Ref<Data> data = pasteboard->dataForType(type))
                graphics =
                    pictureOfData(data.get(), type == NSPDFPboardType ? "Pasted PDF" : "Pasted Image", error);
        } else if (type == NSRTFPboardType) {
            if (Ref<Data> data = pasteboard->dataForType(type)) {
                // The view only borrows the bytes, so `data` has to stay alive until the reader
                // returns.
                std::string_view rtf(reinterpret_cast<const char*>(data->bytes()), data->length());
                graphics = paragraphOfText(attributedStringFromRTF(rtf, nullptr, error).get());
            }
        } else if (Ref<String> text = pasteboard->stringForType(type)) {
            // A plain string brings no styling of its own, so it takes the paragraph class's
            // default attributes.
            Ref<Dictionary> attributes =
                metaclassCast<ZNRGraphic>(ZNRParagraphText::classObject())->defaultTextAttributes();
            graphics = paragraphOfText(AttributedString::with(text->string(), attributes.get()).get());
        }
        if (!graphics.empty()) {
            // Drops reasons left by richer types tried earlier, or by single files that failed
            // beside others that loaded.
            if (error) error->clear();
            return graphics;
        }
    }
    return {};
}
