#pragma once
// An image: a size in points and bitmap representations. An image made by
// referencing a file keeps only the path until its size, validity or pixels
// are asked for, so a library of thousands of photos costs nothing until shown.
#include "appkit/BitmapImageRep.h"
#include "foundation/values/Array.h"

#include <optional>
#include <string>
#include <vector>

namespace ns {

class NS_EXPORT Image : public Object {
    NS_OBJECT(Image, Object)

    Image() = default;
    explicit Image(Size size) : size_(size), sizeSet_(true) {}
    static Ref<Image> initByReferencingFile(const std::string& path);

    // The size set, else the first representation's, else the referenced
    // file's pixel size (read from its header); zero when none is known.
    Size size() const;
    void setSize(Size size);
    bool isValid() const;

    void addRepresentation(BitmapImageRep* rep);
    // The representations; a referenced file is decoded on this first request.
    const std::vector<Ref<BitmapImageRep>>& representations() const;
    BitmapImageRep* bestRepresentation() const;

    // The image keeps its own off-screen cache instead of sharing one.
    void setCachedSeparately(bool flag) { cachedSeparately_ = flag; }
    bool isCachedSeparately() const { return cachedSeparately_; }
    const std::string& filePath() const { return path_; }

    // A new image of `size` (pixel size rounded up), cleared, with `source`
    // drawn into the whole of it, source over, at full opacity.
    static Ref<Image> imageByDrawingScaled(const Image* source, Size size);

private:
    void loadFile() const;

    Size size_{};
    bool sizeSet_ = false;
    std::string path_;
    mutable bool loaded_ = true;
    mutable std::optional<Size> fileSize_;
    mutable std::vector<Ref<BitmapImageRep>> reps_;
    bool cachedSeparately_ = false;
};

} // namespace ns
